#pragma once

#include <exception>
#include <memory>
#include <optional>

#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/detail/SubjectCore.h"

namespace vantor::rx {

namespace detail {

// The observer side of a subject: feeds it every event.
template <class T>
class SubjectInput final : public ObserverBase<T>, public SharedObject {
public:
    explicit SubjectInput(std::shared_ptr<SubjectCore<T>> core) : core_(std::move(core)) {}
    void onNext(const T& value) override { core_->onNext(value); }
    void onError(std::exception_ptr error) override { core_->onError(std::move(error)); }
    void onCompleted() override { core_->onCompleted(); }

private:
    std::shared_ptr<SubjectCore<T>> core_;
};

// What PublishSubject and BehaviorSubject share. Copies of a subject are the same subject.
template <class T>
class SubjectHandle {
public:
    using ValueType = T;

    // Each holds the subject for the whole delivery: an observer may destroy the subject's
    // owner (and so this handle) while it runs.
    void onNext(const T& value) const {
        const auto core = core_;
        core->onNext(value);
    }
    void onError(std::exception_ptr error) const {
        const auto core = core_;
        core->onError(std::move(error));
    }
    void onCompleted() const {
        const auto core = core_;
        core->onCompleted();
    }

    [[nodiscard]] Disposable subscribe(const Observer<T>& observer) const { return core_->subscribe(observer); }
    [[nodiscard]] Disposable subscribe(std::function<void(const T&)> onNext,
                                       std::function<void(std::exception_ptr)> onError = {},
                                       std::function<void()> onCompleted = {}) const {
        return subscribe(Observer<T>::make(std::move(onNext), std::move(onError), std::move(onCompleted)));
    }

    Observer<T> asObserver() const { return Observer<T>(makeSharedAs<ObserverBase<T>, SubjectInput<T>>(core_)); }
    Observable<T> asObservable() const {
        return makeObservable<T>([core = core_](const Observer<T>& observer) { return core->subscribe(observer); });
    }
    operator Observable<T>() const { return asObservable(); } // NOLINT: a subject is a stream

    bool hasObservers() const { return core_->hasSubscribers(); }

protected:
    explicit SubjectHandle(std::shared_ptr<SubjectCore<T>> core) : core_(std::move(core)) {}
    const std::shared_ptr<SubjectCore<T>>& core() const { return core_; }

private:
    std::shared_ptr<SubjectCore<T>> core_;
};

} // namespace detail

// A stream that is also an input: every value sent to it goes to its current subscribers;
// it replays nothing. After an error or completion it ends every subscriber, present and
// later. Safe to feed from several threads; delivery is serialised. Each value is copied
// once before delivery, and every subscriber gets that copy, which nothing changes under it.
template <class T>
class PublishSubject : public detail::SubjectHandle<T> {
public:
    PublishSubject() : detail::SubjectHandle<T>(detail::makeShared<detail::SubjectCore<T>>(false, std::nullopt)) {}
};

} // namespace vantor::rx
