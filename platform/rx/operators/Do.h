#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <utility>

#include "platform/rx/detail/OperatorSink.h"

namespace vantor::rx {

// Side effects for doOn(); each is optional. onDispose runs once when the subscription ends,
// by disposal or by the end of the stream.
template <class T>
struct DoCallbacks {
    std::function<void(const T&)> onNext = {};
    std::function<void(std::exception_ptr)> onError = {};
    std::function<void()> onCompleted = {};
    std::function<void()> onSubscribe = {};
    std::function<void()> onDispose = {};
};

namespace detail {

template <class T>
class DoSink final : public OperatorSink<T, T> {
public:
    DoSink(Observer<T> downstream, DoCallbacks<T> callbacks) :
          OperatorSink<T, T>(std::move(downstream)), callbacks_(std::move(callbacks)) {}

    void onNext(const T& value) override {
        if (this->guarded([&] {
                if (callbacks_.onNext) {
                    callbacks_.onNext(value);
                }
            })) {
            this->forwardNext(value);
        }
    }
    void onError(std::exception_ptr error) override {
        if (callbacks_.onError) {
            callbacks_.onError(error);
        }
        this->forwardError(std::move(error));
        ended();
    }
    void onCompleted() override {
        if (callbacks_.onCompleted) {
            callbacks_.onCompleted();
        }
        this->forwardCompleted();
        ended();
    }
    void dispose() override {
        OperatorSink<T, T>::dispose();
        ended();
    }

private:
    void ended() {
        if (!ended_.exchange(true) && callbacks_.onDispose) {
            callbacks_.onDispose();
        }
    }

    DoCallbacks<T> callbacks_;
    std::atomic<bool> ended_{false};
};

} // namespace detail

// The source's events, with the side effects run before each is passed on. A throw from
// onNext becomes the stream's error.
template <class T>
auto doOn(DoCallbacks<T> callbacks) {
    return makePipe([callbacks = std::move(callbacks)](const Observable<T>& source) {
        return detail::makeObservable<T>([source, callbacks](const Observer<T>& observer) {
            if (callbacks.onSubscribe) {
                callbacks.onSubscribe();
            }
            return detail::subscribeSink<detail::DoSink<T>>(source, observer, callbacks);
        });
    });
}

} // namespace vantor::rx
