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
// The subject's list owns it (the subscriber's handle does not), so the observer goes when
// the subscription leaves the list and the last delivery to it has returned.
//
// A subscriber that is sent the current value at subscription starts "gated": while the
// subscribing thread hands it that value, events that other threads deliver to it are kept
// and then handed over by the subscribing thread, in order, so it never runs on two threads
// at once and the current value always comes first, inside subscribe().
template <class T>
class SubjectSubscription final : public DisposableBase {
public:
    SubjectSubscription(std::weak_ptr<SubjectCore<T>> core, Observer<T> observer, std::uint64_t firstSequence,
                        bool gated) :
          core_(std::move(core)),
          observer_(std::move(observer)), firstSequence_(firstSequence), gated_(gated) {}

    void dispose() override {
        if (disposed_.exchange(true)) {
            return;
        }
        if (const auto core = core_.lock()) {
            core->unsubscribe(this);
        }
    }
    bool isDisposed() const override { return disposed_.load(std::memory_order_acquire); }

    void deliver(const Event<T>& event, std::uint64_t sequence) {
        if (sequence < firstSequence_ || isDisposed()) {
            return;
        }
        if (gated_.load(std::memory_order_acquire) && keepWhileGated(event)) {
            return;
        }
        event.deliverTo(observer_);
    }
    void deliverNext(const T& value, std::uint64_t sequence) {
        if (sequence < firstSequence_ || isDisposed()) {
            return;
        }
        if (gated_.load(std::memory_order_acquire) && keepWhileGated(Event<T>(value))) {
            return;
        }
        observer_.onNext(value);
    }

    // Hands the current value over on the subscribing thread, then what came meanwhile,
    // and opens the gate.
    void deliverReplay(const Event<T>& event) {
        try {
            if (!isDisposed()) {
                event.deliverTo(observer_);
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

    std::weak_ptr<SubjectCore<T>> core_;
    const Observer<T> observer_;
    const std::uint64_t firstSequence_;
    std::atomic<bool> disposed_{false};
    std::atomic<bool> gated_;
    std::mutex gateMutex_;
    std::vector<Event<T>> kept_;
};

// The shared state of the subjects: a copy-on-write list of subscribers, serialised delivery
// (see SerialOutput for the rules; a subject keeps its own queue because delivery goes to
// a changing list), and optionally the latest value, replayed to each new subscriber.
template <class T>
class SubjectCore final : public std::enable_shared_from_this<SubjectCore<T>> {
public:
    using Subscription = SubjectSubscription<T>;
    using List = std::vector<std::shared_ptr<Subscription>>;

    SubjectCore(bool replaysLatest, std::optional<T> initial) :
          replaysLatest_(replaysLatest), latest_(initial ? std::make_shared<const T>(std::move(*initial)) : nullptr),
          subscribers_(std::make_shared<const List>()) {}

    SubjectCore(const SubjectCore&) = delete;
    SubjectCore& operator=(const SubjectCore&) = delete;

    // Every subscriber gets a const reference to one copy of `value`, taken before the first
    // delivery: what the sender passed may be its own state, which a subscriber's reaction
    // (or the next value) can change while the later subscribers are still to be served.
    void onNext(const T& value) {
        std::unique_lock lock(mutex_);
        if (terminal_) {
            return;
        }
        const std::uint64_t sequence = nextSequence_++;
        if (emitting_) {
            queue_.push_back(Pending{Event<T>(value), sequence});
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
        deliverThenDrain(lock, [&] {
            for (const auto& subscriber : *subscribers) {
                subscriber->deliverNext(*delivered, sequence);
            }
        });
    }

    void onError(std::exception_ptr error) { terminate(Event<T>(std::move(error))); }
    void onCompleted() { terminate(Event<T>(Completed{})); }

    Disposable subscribe(const Observer<T>& observer) {
        std::unique_lock lock(mutex_);
        if (terminal_) {
            const Event<T> terminal = *terminal_;
            lock.unlock();
            terminal.deliverTo(observer);
            return Disposable();
        }
        const bool replays = replaysLatest_ && latest_ != nullptr;
        auto subscription = std::make_shared<Subscription>(this->weak_from_this(), observer, nextSequence_, replays);
        auto subscribers = std::make_shared<List>(*subscribers_);
        subscribers->push_back(subscription);
        subscribers_ = std::move(subscribers);
        if (replays) {
            // Handed over here, on the subscribing thread, even while another thread delivers:
            // the subscriber has the current value when subscribe() returns.
            const Event<T> replay(*latest_);
            lock.unlock();
            subscription->deliverReplay(replay);
        }
        return Disposable::unowned(subscription);
    }

    void unsubscribe(const Subscription* subscription) {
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

    std::optional<T> latest() const {
        std::shared_ptr<const T> latest;
        {
            const std::lock_guard lock(mutex_);
            latest = latest_;
        }
        return latest ? std::optional<T>(*latest) : std::nullopt;
    }

    std::exception_ptr error() const {
        const std::lock_guard lock(mutex_);
        return errorPointer_;
    }

    bool hasSubscribers() const {
        const std::lock_guard lock(mutex_);
        return !subscribers_->empty();
    }

private:
    // A queued event.
    struct Pending {
        Event<T> event;
        std::uint64_t sequence;
    };

    void terminate(Event<T> event) {
        std::unique_lock lock(mutex_);
        if (terminal_) {
            return;
        }
        terminal_ = event;
        event.deliverTo(ErrorRecorder{&errorPointer_});
        const std::uint64_t sequence = nextSequence_++;
        if (emitting_) {
            queue_.push_back(Pending{std::move(event), sequence});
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
    std::shared_ptr<const List> takeSubscribers() {
        return std::exchange(subscribers_, std::make_shared<const List>());
    }

    template <class Deliver>
    void deliverThenDrain(std::unique_lock<std::mutex>& lock, Deliver&& deliver) {
        try {
            deliver();
            lock.lock();
            while (!queue_.empty()) {
                draining_.swap(queue_);
                for (auto& pending : draining_) {
                    const auto subscribers = pending.event.isTerminal() ? takeSubscribers() : subscribers_;
                    lock.unlock();
                    for (const auto& subscriber : *subscribers) {
                        subscriber->deliver(pending.event, pending.sequence);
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
    std::shared_ptr<const T> latest_; // none until the first value; never changed, only replaced
    std::shared_ptr<const List> subscribers_;
    std::uint64_t nextSequence_ = 0;
    bool emitting_ = false;
    std::optional<Event<T>> terminal_;
    std::exception_ptr errorPointer_;
    std::vector<Pending> queue_;
    std::vector<Pending> draining_;
};

} // namespace vantor::rx::detail
