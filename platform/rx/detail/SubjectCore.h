#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/rx/Disposable.h"
#include "platform/rx/Event.h"
#include "platform/rx/Observer.h"

namespace vantor::rx::detail {

template <class T>
class SubjectCore;

// One subscriber of a subject: the observer, the first value it may receive and whether it
// is still subscribed, so that disposal stops delivery even from a snapshot of the list.
template <class T>
class SubjectSubscription final : public DisposableBase {
public:
    SubjectSubscription(std::weak_ptr<SubjectCore<T>> core, Observer<T> observer, std::uint64_t firstSequence)
        : core_(std::move(core)), observer_(std::move(observer)), firstSequence_(firstSequence)
    {
    }

    void dispose() override
    {
        if (disposed_.exchange(true)) {
            return;
        }
        if (const auto core = core_.lock()) {
            core->unsubscribe(this);
        }
    }
    bool isDisposed() const override { return disposed_.load(std::memory_order_acquire); }

    void deliver(const Event<T>& event, std::uint64_t sequence) const
    {
        if (sequence >= firstSequence_ && !isDisposed()) {
            event.deliverTo(*observer_);
        }
    }
    void deliverNext(const T& value, std::uint64_t sequence) const
    {
        if (sequence >= firstSequence_ && !isDisposed()) {
            observer_->onNext(value);
        }
    }
    void deliverReplay(const Event<T>& event) const
    {
        if (!isDisposed()) {
            event.deliverTo(*observer_);
        }
    }

    // Called by a subject that goes away: lets the observer go, which breaks the cycle
    // between an operator and its subscription to the subject.
    void detach()
    {
        disposed_.store(true);
        observer_.reset();
    }

private:
    std::weak_ptr<SubjectCore<T>> core_;
    std::optional<Observer<T>> observer_;
    std::uint64_t firstSequence_;
    std::atomic<bool> disposed_{false};
};

// The shared state of the subjects: a copy-on-write list of subscribers, serialised delivery
// (see SerialEmitter for the rules; a subject keeps its own queue because delivery goes to
// a changing list), and optionally the latest value, replayed to each new subscriber.
template <class T>
class SubjectCore final : public std::enable_shared_from_this<SubjectCore<T>> {
public:
    using Subscription = SubjectSubscription<T>;
    using List = std::vector<std::shared_ptr<Subscription>>;

    SubjectCore(bool replaysLatest, std::optional<T> initial)
        : replaysLatest_(replaysLatest), latest_(std::move(initial)), subscribers_(std::make_shared<const List>())
    {
    }

    SubjectCore(const SubjectCore&) = delete;
    SubjectCore& operator=(const SubjectCore&) = delete;

    // Nothing delivers now: every delivery runs inside a call that holds the core.
    ~SubjectCore()
    {
        for (const auto& subscriber : *subscribers_) {
            subscriber->detach();
        }
    }

    void onNext(const T& value)
    {
        std::unique_lock lock(mutex_);
        if (terminal_) {
            return;
        }
        if (replaysLatest_) {
            latest_ = value;
        }
        const std::uint64_t sequence = nextSequence_++;
        if (emitting_) {
            queue_.push_back(Pending{Event<T>(value), sequence, nullptr});
            return;
        }
        emitting_ = true;
        const auto subscribers = subscribers_;
        lock.unlock();
        deliverThenDrain(lock, [&] {
            for (const auto& subscriber : *subscribers) {
                subscriber->deliverNext(value, sequence);
            }
        });
    }

    void onError(std::exception_ptr error) { terminate(Event<T>(std::move(error))); }
    void onCompleted() { terminate(Event<T>(Completed{})); }

    Disposable subscribe(const Observer<T>& observer)
    {
        std::unique_lock lock(mutex_);
        if (terminal_) {
            const Event<T> terminal = *terminal_;
            lock.unlock();
            terminal.deliverTo(observer);
            return Disposable();
        }
        auto subscription = std::make_shared<Subscription>(this->weak_from_this(), observer, nextSequence_);
        auto subscribers = std::make_shared<List>(*subscribers_);
        subscribers->push_back(subscription);
        subscribers_ = std::move(subscribers);
        if (replaysLatest_ && latest_) {
            Event<T> replay(*latest_);
            if (emitting_) {
                queue_.push_back(Pending{std::move(replay), 0, subscription});
            } else {
                emitting_ = true;
                lock.unlock();
                deliverThenDrain(lock, [&] { subscription->deliverReplay(replay); });
            }
        }
        return Disposable(subscription);
    }

    void unsubscribe(const Subscription* subscription)
    {
        const std::lock_guard lock(mutex_);
        auto subscribers = std::make_shared<List>();
        subscribers->reserve(subscribers_->size());
        for (const auto& entry : *subscribers_) {
            if (entry.get() != subscription) {
                subscribers->push_back(entry);
            }
        }
        subscribers_ = std::move(subscribers);
    }

    std::optional<T> latest() const
    {
        const std::lock_guard lock(mutex_);
        return latest_;
    }

    std::exception_ptr error() const
    {
        const std::lock_guard lock(mutex_);
        return errorPointer_;
    }

    bool hasSubscribers() const
    {
        const std::lock_guard lock(mutex_);
        return !subscribers_->empty();
    }

private:
    // A queued event; `only` names the one subscriber of a replay.
    struct Pending {
        Event<T> event;
        std::uint64_t sequence;
        std::shared_ptr<Subscription> only;
    };

    void terminate(Event<T> event)
    {
        std::unique_lock lock(mutex_);
        if (terminal_) {
            return;
        }
        terminal_ = event;
        event.deliverTo(ErrorRecorder{&errorPointer_});
        const std::uint64_t sequence = nextSequence_++;
        if (emitting_) {
            queue_.push_back(Pending{std::move(event), sequence, nullptr});
            return;
        }
        emitting_ = true;
        const auto subscribers = takeSubscribers();
        lock.unlock();
        deliverThenDrain(lock, [&] {
            for (const auto& subscriber : *subscribers) {
                subscriber->deliver(event, sequence);
            }
        });
    }

    // Records the error of a terminal event, for BehaviorSubject::value().
    struct ErrorRecorder {
        std::exception_ptr* target;
        void onNext(const T&) const {}
        void onError(std::exception_ptr error) const { *target = std::move(error); }
        void onCompleted() const {}
    };

    // After the end of the stream the subject lets its subscribers go.
    std::shared_ptr<const List> takeSubscribers()
    {
        return std::exchange(subscribers_, std::make_shared<const List>());
    }

    template <class Deliver>
    void deliverThenDrain(std::unique_lock<std::mutex>& lock, Deliver&& deliver)
    {
        try {
            deliver();
            lock.lock();
            while (!queue_.empty()) {
                draining_.swap(queue_);
                for (auto& pending : draining_) {
                    const auto subscribers =
                        pending.event.isTerminal() ? takeSubscribers() : subscribers_;
                    lock.unlock();
                    if (pending.only) {
                        pending.only->deliverReplay(pending.event);
                    } else {
                        for (const auto& subscriber : *subscribers) {
                            subscriber->deliver(pending.event, pending.sequence);
                        }
                    }
                    lock.lock();
                }
                draining_.clear();
            }
            emitting_ = false;
        } catch (...) {
            if (!lock.owns_lock()) {
                lock.lock();
            }
            emitting_ = false;
            queue_.clear();
            draining_.clear();
            throw;
        }
    }

    mutable std::mutex mutex_;
    const bool replaysLatest_;
    std::optional<T> latest_;
    std::shared_ptr<const List> subscribers_;
    std::uint64_t nextSequence_ = 0;
    bool emitting_ = false;
    std::optional<Event<T>> terminal_;
    std::exception_ptr errorPointer_;
    std::vector<Pending> queue_;
    std::vector<Pending> draining_;
};

} // namespace vantor::rx::detail
