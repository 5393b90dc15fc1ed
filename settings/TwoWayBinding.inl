#pragma once

#include <QObject>

#include "platform/rx/operators/Filtering.h"

namespace vantor::settings {

template <class T>
void bindUserChanges(const rx::Observable<T>& userValues, QObject& owner, rx::Observer<T> observer)
{
    auto subscription = (userValues | rx::skip(1)).subscribe([observer](const T& value) { observer.onNext(value); });
    QObject::connect(&owner, &QObject::destroyed, [subscription]() { subscription.dispose(); });
}

} // namespace vantor::settings
