#pragma once

#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/rx/Event.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/detail/OperatorSink.h"
#include "platform/rx/detail/SerialDisposable.h"

namespace vantor::rx {

namespace detail {

// Queues the events and delivers them in order on the scheduler, one run at a time, so that
// a concurrent scheduler still delivers serially.
template <class T>
class ObserveOnSink final : public Sink<T>, public ObserverBase<T> {
public:
    ObserveOnSink(Observer<T> downstream, SchedulerPtr scheduler) :
          Sink<T>(std::move(downstream)), scheduler_(std::move(scheduler)), run_(std::make_shared<SerialDisposable>()) {
        this->addUpstream(Disposable(run_));
    }

    void onNext(const T& value) override { enqueue(Event<T>(value)); }
    void onError(std::exception_ptr error) override { enqueue(Event<T>(std::move(error))); }
    void onCompleted() override { enqueue(Event<T>(Completed{})); }

private:
    void enqueue(Event<T> event) {
        {
            const std::lock_guard lock(mutex_);
            queue_.push_back(std::move(event));
            if (scheduled_) {
                return;
            }
            scheduled_ = true;
        }
        run_->replace(scheduler_->scheduleNow([self = sharedFromThis(this)] { self->drain(); }));
    }

    void drain() {
        for (;;) {
            std::unique_lock lock(mutex_);
            if (queue_.empty()) {
                scheduled_ = false;
                return;
            }
            Event<T> event = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            event.deliverTo(Target{this});
        }
    }

    struct Target {
        ObserveOnSink* sink;
        void onNext(const T& value) const { sink->forwardNext(value); }
        void onError(std::exception_ptr error) const { sink->forwardError(std::move(error)); }
        void onCompleted() const { sink->forwardCompleted(); }
    };

    const SchedulerPtr scheduler_;
    std::shared_ptr<SerialDisposable> run_;
    std::mutex mutex_;
    std::deque<Event<T>> queue_;
    bool scheduled_ = false;
};

template <class T>
class PassSink final : public OperatorSink<T, T> {
public:
    using OperatorSink<T, T>::OperatorSink;
    void onNext(const T& value) override { this->forwardNext(value); }
};

} // namespace detail

// The source's events, delivered on the scheduler in their order.
inline auto observeOn(SchedulerPtr scheduler) {
    return makePipe([scheduler = std::move(scheduler)]<class T>(const Observable<T>& source) {
        return detail::makeObservable<T>([source, scheduler](const Observer<T>& observer) {
            return detail::subscribeSink<detail::ObserveOnSink<T>>(source, observer, scheduler);
        });
    });
}

// The source subscribed to on the scheduler.
inline auto subscribeOn(SchedulerPtr scheduler) {
    return makePipe([scheduler = std::move(scheduler)]<class T>(const Observable<T>& source) {
        return detail::makeObservable<T>([source, scheduler](const Observer<T>& observer) {
            auto sink = detail::makeSink<detail::PassSink<T>>(observer);
            sink->addUpstream(scheduler->scheduleNow([sink, source] { return source.subscribe(Observer<T>(sink)); }));
            return Disposable::unowned(sink);
        });
    });
}

} // namespace vantor::rx
