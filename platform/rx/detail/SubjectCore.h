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
#include "platform/rx/detail/SharedObject.h"

namespace vantor::rx::detail {

class SubjectCoreBase;

// One subscriber of a subject: the observer, the first value it may receive and whether it
// is still subscribed, so that disposal stops delivery even from a snapshot of the list.
// The subject's list owns it (the subscriber's handle does not), so the observer goes when
// the subscription leaves the list and the last delivery to it has returned.
//
// A subscriber that is sent the current value at subscription starts "gated": while the
// subscribing thread hands it that value, events that other threads deliver to it are kept
// and then handed over by the subscribing thread, in order, so it never runs on two threads
// at once and the current value always comes first, inside subscribe().
//
// This base holds what does not depend on the value type (compiled once, SubjectCore.cpp).
class SubjectSubscriptionBase : public DisposableBase, public SharedObject {
public:
    void dispose() override;
    bool isDisposed() const override { return disposed_.load(std::memory_order_acquire); }

    // The end of the stream: the error, or the completion when `completes`.
    virtual void deliverEnding(std::exception_ptr error, bool completes, std::uint64_t sequence) = 0;

protected:
    SubjectSubscriptionBase(std::weak_ptr<SubjectCoreBase> core, std::uint64_t firstSequence, bool gated) :
          core_(std::move(core)), firstSequence_(firstSequence), gated_(gated) {}

    // Whether the event of the sequence number is for this subscriber.
    bool accepts(std::uint64_t sequence) const { return sequence >= firstSequence_ && !isDisposed(); }
    bool isGated() const { return gated_.load(std::memory_order_acquire); }

private:
    const std::weak_ptr<SubjectCoreBase> core_;
    const std::uint64_t firstSequence_;
    std::atomic<bool> disposed_{false};

protected:
    std::mutex gateMutex_;
    std::atomic<bool> gated_;
};

template <class T>
class SubjectSubscription final : public SubjectSubscriptionBase {
public:
    SubjectSubscription(std::weak_ptr<SubjectCoreBase> core, Observer<T> observer, std::uint64_t firstSequence,
                        bool gated) :
          SubjectSubscriptionBase(std::move(core), firstSequence, gated),
          observer_(std::move(observer)) {}

    void deliverNext(const T& value, std::uint64_t sequence) {
        if (!accepts(sequence)) {
            return;
        }
        if (isGated() && keepWhileGated(Event<T>(value))) {
            return;
        }
        observer_.onNext(value);
    }
    void deliverEnding(std::exception_ptr error, bool completes, std::uint64_t sequence) override {
        if (!accepts(sequence)) {
            return;
        }
        const Event<T> event = completes ? Event<T>(Completed{}) : Event<T>(std::move(error));
        if (isGated() && keepWhileGated(event)) {
            return;
        }
        event.deliverTo(observer_);
    }

    // Hands the current value over on the subscribing thread, then what came meanwhile,
    // and opens the gate.
    void deliverReplay(const T& value) {
        try {
            if (!isDisposed()) {
                observer_.onNext(value);
            }
            for (;;) {
                std::vector<Event<T>> kept;
                {
                    const std::lock_guard lock(gateMutex_);
                    if (kept_.empty()) {
                        gated_.store(false, std::memory_order_release);
                        return;
                    }
                    kept.swap(kept_);
                }
                for (const auto& next : kept) {
                    if (!isDisposed()) {
                        next.deliverTo(observer_);
                    }
                }
            }
        } catch (...) {
            const std::lock_guard lock(gateMutex_);
            kept_.clear();
            gated_.store(false, std::memory_order_release);
            throw;
        }
    }

private:
    // True when the event was kept for the subscribing thread to hand over.
    bool keepWhileGated(const Event<T>& event) {
        const std::lock_guard lock(gateMutex_);
        if (!gated_.load(std::memory_order_relaxed)) {
            return false;
        }
        kept_.push_back(event);
        return true;
    }

    const Observer<T> observer_;
    std::vector<Event<T>> kept_;
};

// The shared state of the subjects: a copy-on-write list of subscribers, serialised delivery
// (see SerialOutput for the rules; a subject keeps its own queue because delivery goes to
// a changing list), and optionally the latest value, replayed to each new subscriber.
//
// This base holds what does not depend on the value type (compiled once, SubjectCore.cpp):
// the list, the sequence numbers, the end of the stream and the delivery loop. SubjectCore
// adds the values.
class SubjectCoreBase : public SharedObject {
public:
    void onError(std::exception_ptr error) { terminate(std::move(error), false); }
    void onCompleted() { terminate(nullptr, true); }

    void unsubscribe(const SubjectSubscriptionBase* subscription);
    std::exception_ptr error() const;
    bool hasSubscribers() const;

protected:
    using List = std::vector<std::shared_ptr<SubjectSubscriptionBase>>;

    SubjectCoreBase();

    std::weak_ptr<SubjectCoreBase> weakSelf();
    // Under the lock: adds the subscription to the list.
    void addSubscriber(std::shared_ptr<SubjectSubscriptionBase> subscription);
    // After the first delivery of an emission, the lock released: delivers what was queued
    // meanwhile, then releases the subject to the next sender. Returns with the lock released.
    void drain(std::unique_lock<std::mutex>& lock);
    // After a throw from a delivery: forgets the queue so the throw can go back to the sender.
    void abandon(std::unique_lock<std::mutex>& lock);

    // The typed queue of values. Under the lock: moves the queued values aside; false when
    // there are none.
    virtual bool takeQueued() = 0;
    // Delivers the values moved aside, each to the list of its moment, and forgets them.
    // Takes the lock held, returns with it held; releases it around each delivery.
    virtual void deliverTaken(std::unique_lock<std::mutex>& lock) = 0;
    // Under the lock: forgets every queued value and every one moved aside.
    virtual void dropQueued() = 0;

    mutable std::mutex mutex_;
    std::shared_ptr<const List> subscribers_;
    std::uint64_t nextSequence_ = 0;
    bool emitting_ = false;
    // The end of the stream, once it came: its error, or completion when terminalCompletes_.
    bool terminated_ = false;
    bool terminalCompletes_ = false;
    std::exception_ptr terminalError_;

private:
    void terminate(std::exception_ptr error, bool completes);
    // After the end of the stream the subject lets its subscribers go.
    std::shared_ptr<const List> takeSubscribers();

    // The end waiting behind the queued values (it is always the last event).
    bool terminalQueued_ = false;
    std::uint64_t terminalSequence_ = 0;
};

template <class T>
class SubjectCore final : public SubjectCoreBase {
public:
    using Subscription = SubjectSubscription<T>;

    SubjectCore(bool replaysLatest, std::optional<T> initial) :
          replaysLatest_(replaysLatest), latest_(initial ? std::make_shared<const T>(std::move(*initial)) : nullptr) {}

    // Every subscriber gets a const reference to one copy of `value`, taken before the first
    // delivery: what the sender passed may be its own state, which a subscriber's reaction
    // (or the next value) can change while the later subscribers are still to be served.
    void onNext(const T& value) {
        std::unique_lock lock(mutex_);
        if (terminated_) {
            return;
        }
        const std::uint64_t sequence = nextSequence_++;
        if (emitting_) {
            queue_.push_back(Pending{value, sequence});
            if (replaysLatest_) {
                latest_ = std::make_shared<const T>(value);
            }
            return;
        }
        // The replayed value, when the subject keeps one, is that same copy: it is replaced by
        // the next value, never changed, so this delivery may hold on to it.
        const auto delivered = std::make_shared<const T>(value);
        if (replaysLatest_) {
            latest_ = delivered;
        }
        emitting_ = true;
        const auto subscribers = subscribers_;
        lock.unlock();
        try {
            for (const auto& subscriber : *subscribers) {
                static_cast<Subscription&>(*subscriber).deliverNext(*delivered, sequence);
            }
        } catch (...) {
            abandon(lock);
            throw;
        }
        drain(lock);
    }

    Disposable subscribe(const Observer<T>& observer) {
        std::unique_lock lock(mutex_);
        if (terminated_) {
            const bool completes = terminalCompletes_;
            const std::exception_ptr error = terminalError_;
            lock.unlock();
            if (completes) {
                observer.onCompleted();
            } else {
                observer.onError(error);
            }
            return Disposable();
        }
        const bool replays = replaysLatest_ && latest_ != nullptr;
        auto subscription = makeShared<Subscription>(weakSelf(), observer, nextSequence_, replays);
        addSubscriber(subscription);
        if (replays) {
            // Handed over here, on the subscribing thread, even while another thread delivers:
            // the subscriber has the current value when subscribe() returns.
            const T replay(*latest_);
            lock.unlock();
            subscription->deliverReplay(replay);
        }
        return Disposable::unowned(subscription);
    }

    std::optional<T> latest() const {
        std::shared_ptr<const T> latest;
        {
            const std::lock_guard lock(mutex_);
            latest = latest_;
        }
        return latest ? std::optional<T>(*latest) : std::nullopt;
    }

private:
    // A queued value.
    struct Pending {
        T value;
        std::uint64_t sequence;
    };

    bool takeQueued() override {
        draining_.swap(queue_);
        return !draining_.empty();
    }
    void deliverTaken(std::unique_lock<std::mutex>& lock) override {
        for (const auto& pending : draining_) {
            const auto subscribers = subscribers_;
            lock.unlock();
            for (const auto& subscriber : *subscribers) {
                static_cast<Subscription&>(*subscriber).deliverNext(pending.value, pending.sequence);
            }
            lock.lock();
        }
        draining_.clear();
    }
    void dropQueued() override {
        queue_.clear();
        draining_.clear();
    }

    const bool replaysLatest_;
    std::shared_ptr<const T> latest_; // none until the first value; never changed, only replaced
    std::vector<Pending> queue_;
    std::vector<Pending> draining_;
};

} // namespace vantor::rx::detail
