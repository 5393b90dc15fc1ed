#pragma once

#include <QObject>
#include <QPointer>
#include <exception>
#include <utility>

#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/operators/Scheduling.h"
#include "platform/rx/qt/MainScheduler.h"

namespace vantor::rx::qt {

// The one way a view takes a stream: calls onNext with each value on the main thread
// (observed on the main scheduler, so a value sent on the main thread arrives at once)
// until the owner is destroyed, and never after. Call it on the main thread, where the
// owner lives.
//
// The binding needs nothing to be kept: the owner's destruction ends it, and the returned
// handle may be ignored (dispose it to end the binding earlier, on the main thread). Once
// the application object is gone nothing more is delivered and nothing throws.
//
// Errors: a stream bound to a view does not fail. A view model's long-lived streams carry a
// failure as a value of their own (the state that the view shows, e.g. "could not read the
// calendar"), made where the failure happens, since the library has no catch or retry and an
// error would end the stream for good. An error that reaches a binding anyway is a fault: it
// is reported with reportUnhandledError and the binding ends; the view keeps what it shows.
template <ObservableLike Stream, class OnNext>
Disposable bind(const Stream& stream, QObject* owner, OnNext onNext) {
    using T = ValueOf<Stream>;
    QPointer<QObject> guard(owner);
    const auto subscription = (stream.asObservable() | observeOn(MainScheduler::instance()))
                                  .subscribe(Observer<T>::make(
                                      [guard, onNext = std::move(onNext)](const T& value) mutable {
                                          if (guard) {
                                              onNext(value);
                                          }
                                      },
                                      [](std::exception_ptr error) { reportUnhandledError(std::move(error)); }));
    if (owner == nullptr) {
        subscription.dispose();
        return subscription;
    }
    const QMetaObject::Connection ending =
        QObject::connect(owner, &QObject::destroyed, [subscription] { subscription.dispose(); });
    // Disposing the handle also takes the connection off the owner, so that a view bound
    // again and again (a reused list row) does not collect one per binding.
    return Disposable::create([subscription, ending] {
        subscription.dispose();
        QObject::disconnect(ending);
    });
}

} // namespace vantor::rx::qt
