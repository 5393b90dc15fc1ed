#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "platform/rx/BackgroundScheduler.h"
#include "platform/rx/Observable.h"
#include "platform/rx/operators/Creation.h"
#include "platform/rx/operators/Scheduling.h"

namespace vantor {

// A cold stream that runs `work` at each subscription on a new background queue: the value
// it returns is delivered and the stream completes; no value completes it empty; what it
// throws is the stream's error, unchanged.
template <class T, class Work>
rx::Observable<T> oneShot(Work work) {
    auto queue = std::make_shared<rx::BackgroundScheduler>();
    return rx::create<T>([work = std::move(work)](const rx::Observer<T>& observer) {
               std::optional<T> value;
               std::exception_ptr failure;
               try {
                   value = work();
               } catch (...) {
                   failure = std::current_exception();
               }
               if (failure) {
                   // Handed on outside the handler, so that the stream's end owns the error alone.
                   observer.onError(std::move(failure));
                   return rx::Disposable();
               }
               if (value) {
                   observer.onNext(*value);
               }
               observer.onCompleted();
               return rx::Disposable();
           }) |
           rx::subscribeOn(std::move(queue));
}

} // namespace vantor
