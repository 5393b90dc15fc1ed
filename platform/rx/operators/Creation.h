#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "platform/rx/Scheduler.h"
#include "platform/rx/detail/OperatorSink.h"

namespace vantor::rx {

namespace detail {

// Serialises what the producer sends: it may call from several threads.
template <class T>
class CreateSink final : public MergingSink<T>, public ObserverBase<T> {
public:
    using MergingSink<T>::MergingSink;
    void onNext(const T& value) override {
        auto lock = this->lock();
        this->emitNext(lock, value);
    }
    void onError(std::exception_ptr error) override {
        auto lock = this->lock();
        this->emitError(lock, std::move(error));
    }
    void onCompleted() override {
        auto lock = this->lock();
        this->emitCompleted(lock);
    }
};

class TimerSink final : public Sink<std::int64_t> {
public:
    using Sink<std::int64_t>::Sink;
    void fire() {
        forwardNext(0);
        forwardCompleted();
    }
};

class IntervalSink final : public Sink<std::int64_t> {
public:
    using Sink<std::int64_t>::Sink;
    std::int64_t tick(std::int64_t index) {
        forwardNext(index);
        return index + 1;
    }
};

} // namespace detail

// A stream whose subscriptions run the function: it receives an observer to send events to
// and returns what disposes the work. The observer keeps the stream's rules (one call at a
// time, nothing after the end, nothing after disposal) whatever the function does, also
// when it sends from several threads.
template <class T, class F>
Observable<T> create(F subscribe) {
    return detail::makeObservable<T>([subscribe = std::move(subscribe)](const Observer<T>& observer) {
        auto sink = detail::makeSink<detail::CreateSink<T>>(observer);
        sink->addUpstream(subscribe(Observer<T>(sink)));
        return Disposable::unowned(sink);
    });
}

// One value, then completion, at subscription.
template <class T>
Observable<T> just(T value) {
    return detail::makeObservable<T>([value = std::move(value)](const Observer<T>& observer) {
        observer.onNext(value);
        observer.onCompleted();
        return Disposable();
    });
}

// Completion at subscription.
template <class T>
Observable<T> empty() {
    return detail::makeObservable<T>([](const Observer<T>& observer) {
        observer.onCompleted();
        return Disposable();
    });
}

// The error at subscription.
template <class T>
Observable<T> error(std::exception_ptr failure) {
    return detail::makeObservable<T>([failure](const Observer<T>& observer) {
        observer.onError(failure);
        return Disposable();
    });
}

// Nothing, ever.
template <class T>
Observable<T> never() {
    return Observable<T>();
}

// 0 after the delay on the scheduler, then completion.
inline Observable<std::int64_t> timer(Duration delay, SchedulerPtr scheduler) {
    return detail::makeObservable<std::int64_t>([delay, scheduler](const Observer<std::int64_t>& observer) {
        auto sink = detail::makeSink<detail::TimerSink>(observer);
        sink->addUpstream(scheduler->scheduleAfter(delay, [sink] { sink->fire(); }));
        return Disposable::unowned(sink);
    });
}

// 0, 1, 2, ... one each period on the scheduler, the first a period after subscription.
inline Observable<std::int64_t> interval(Duration period, SchedulerPtr scheduler) {
    return detail::makeObservable<std::int64_t>([period, scheduler](const Observer<std::int64_t>& observer) {
        auto sink = detail::makeSink<detail::IntervalSink>(observer);
        sink->addUpstream(scheduler->schedulePeriodic(
            std::int64_t{0}, period, period, [sink, scheduler](std::int64_t index) { return sink->tick(index); }));
        return Disposable::unowned(sink);
    });
}

} // namespace vantor::rx
