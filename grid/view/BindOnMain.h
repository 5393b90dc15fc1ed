#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <cstdio>

#include <QObject>
#include <QPointer>

#include "platform/rx/Observable.h"
#include "platform/rx/operators/Scheduling.h"
#include "platform/rx/qt/MainScheduler.h"

namespace vantor::grid::view {

// Binds a stream to a widget: each value is observed on the main scheduler and handed to
// `onNext` while the owner lives; the subscription ends when the owner is destroyed.
template <class T, class F>
void bind(const rx::Observable<T>& stream, QObject* owner, F onNext) {
    QPointer<QObject> guard(owner);
    auto subscription = (stream | rx::observeOn(rx::MainScheduler::instance()))
                            .subscribe([guard, onNext = std::move(onNext)](const T& value) {
                                if (guard) {
                                    onNext(value);
                                }
                            });
    QObject::connect(owner, &QObject::destroyed, [subscription]() { subscription.dispose(); });
}

} // namespace vantor::grid::view
