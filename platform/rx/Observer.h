#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "platform/rx/detail/SharedObject.h"

namespace vantor::rx {

// The receiving end of a stream. A stream never calls one observer from two threads at
// once, and calls nothing after onError or onCompleted.
//
// The value that onNext receives must stay as it is until the call returns. A sender whose
// value is its own state, which the receiver's reaction may change (a field, an element of a
// list it refills), copies it and sends the copy. Subjects go further: they copy each value
// once, before the first delivery, and hand every subscriber a const reference to that copy,
// so no subscriber and no sender can change what the later subscribers are given.
template <class T>
class ObserverBase {
public:
    virtual ~ObserverBase() = default;
    virtual void onNext(const T& value) = 0;
    virtual void onError(std::exception_ptr error) = 0;
    virtual void onCompleted() = 0;
};

// Reports an error that reached a subscriber which gave no error handler.
void reportUnhandledError(std::exception_ptr error) noexcept;

// A shared, type-erased handle to an observer; copies feed the same observer.
template <class T>
class Observer {
public:
    explicit Observer(std::shared_ptr<ObserverBase<T>> target) : target_(std::move(target)) {}

    // An observer made of callbacks; a missing onError reports the error to stderr.
    static Observer make(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError = {},
                         std::function<void()> onCompleted = {});

    void onNext(const T& value) const { target_->onNext(value); }
    void onError(std::exception_ptr error) const { target_->onError(std::move(error)); }
    void onCompleted() const { target_->onCompleted(); }

    const std::shared_ptr<ObserverBase<T>>& target() const { return target_; }

private:
    std::shared_ptr<ObserverBase<T>> target_;
};

namespace detail {

template <class T>
class CallbackObserver final : public ObserverBase<T>, public SharedObject {
public:
    CallbackObserver(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError,
                     std::function<void()> onCompleted) :
          onNext_(std::move(onNext)),
          onError_(std::move(onError)), onCompleted_(std::move(onCompleted)) {}

    void onNext(const T& value) override {
        if (onNext_) {
            onNext_(value);
        }
    }
    void onError(std::exception_ptr error) override {
        if (onError_) {
            onError_(std::move(error));
        } else {
            reportUnhandledError(std::move(error));
        }
    }
    void onCompleted() override {
        if (onCompleted_) {
            onCompleted_();
        }
    }

private:
    std::function<void(const T&)> onNext_;
    std::function<void(std::exception_ptr)> onError_;
    std::function<void()> onCompleted_;
};

} // namespace detail

template <class T>
Observer<T> Observer<T>::make(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError,
                              std::function<void()> onCompleted) {
    return Observer(detail::makeSharedAs<ObserverBase<T>, detail::CallbackObserver<T>>(
        std::move(onNext), std::move(onError), std::move(onCompleted)));
}

} // namespace vantor::rx
