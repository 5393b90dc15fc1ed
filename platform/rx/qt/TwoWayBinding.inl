#pragma once

#include <QObject>

#include "platform/rx/operators/Filtering.h"

namespace vantor::rx::qt {

template <class T>
void bindUserChanges(const Observable<T>& userValues, QObject& owner, Observer<T> observer) {
    auto subscription = (userValues | skip(1)).subscribe([observer](const T& value) { observer.onNext(value); });
    QObject::connect(&owner, &QObject::destroyed, [subscription]() { subscription.dispose(); });
}

} // namespace vantor::rx::qt
