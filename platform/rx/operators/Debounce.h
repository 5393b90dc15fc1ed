#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "platform/rx/Scheduler.h"
#include "platform/rx/detail/OperatorSink.h"
#include "platform/rx/detail/SerialDisposable.h"

namespace vantor::rx {

namespace detail {

template <class T>
class DebounceSink final : public MergingSink<T>, public ObserverBase<T> {
public:
    DebounceSink(Observer<T> downstream, Duration quiet, SchedulerPtr scheduler) :
          MergingSink<T>(std::move(downstream)), quiet_(quiet), scheduler_(std::move(scheduler)),
          timer_(std::make_shared<SerialDisposable>()) {
        this->addUpstream(Disposable(timer_));
    }

    void onNext(const T& value) override {
        std::uint64_t id = 0;
        {
            const auto lock = this->lock();
            pending_ = value;
            id = ++latest_;
        }
        timer_->replace(scheduler_->scheduleAfter(quiet_, [self = sharedFromThis(this), id] { self->fire(id); }));
    }
    void onError(std::exception_ptr error) override {
        auto lock = this->lock();
        pending_.reset();
        this->emitError(lock, std::move(error));
    }
    // The value still waiting is sent before the completion.
    void onCompleted() override {
        auto lock = this->lock();
        if (auto value = std::exchange(pending_, std::nullopt)) {
            this->emitNext(lock, *value);
            lock.lock();
        }
        this->emitCompleted(lock);
    }

private:
    void fire(std::uint64_t id) {
        auto lock = this->lock();
        if (id != latest_ || !pending_) {
            return;
        }
        const T value = std::move(*pending_);
        pending_.reset();
        this->emitNext(lock, value);
    }

    const Duration quiet_;
    const SchedulerPtr scheduler_;
    std::shared_ptr<SerialDisposable> timer_;
    std::optional<T> pending_;
    std::uint64_t latest_ = 0;
};

} // namespace detail

// A value once the source has been quiet for the given time after it, on the scheduler;
// values followed sooner by another are dropped.
inline auto debounce(Duration quiet, SchedulerPtr scheduler) {
    return makePipe([quiet, scheduler = std::move(scheduler)]<class T>(const Observable<T>& source) {
        return detail::makeObservable<T>([source, quiet, scheduler](const Observer<T>& observer) {
            return detail::subscribeSink<detail::DebounceSink<T>>(source, observer, quiet, scheduler);
        });
    });
}

} // namespace vantor::rx
