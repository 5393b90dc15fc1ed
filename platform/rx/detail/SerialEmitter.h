#pragma once

#include <exception>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rx/Event.h"

namespace vantor::rx::detail {

// Serialises the events that several threads (or a feedback loop on one thread) send to one
// target: one caller delivers at a time; events arriving meanwhile are queued and delivered
// by that caller, in order, after the event it is delivering. No lock is held while the
// target runs, so a target that feeds its own source queues instead of deadlocking. Nothing
// passes after the first error or completion.
//
// Every call takes the lock of the owner's mutex held and returns with it released, so the
// owner can update its own state and emit in one critical section and keep the order.
template <class T>
class SerialEmitter {
public:
    template <class Target>
    void next(std::unique_lock<std::mutex>& lock, const T& value, const Target& target) {
        if (terminated_) {
            lock.unlock();
            return;
        }
        if (emitting_) {
            queue_.emplace_back(value);
            lock.unlock();
            return;
        }
        emitting_ = true;
        lock.unlock();
        deliverThenDrain(lock, target, [&] { target.onNext(value); });
    }

    template <class Target>
    void error(std::unique_lock<std::mutex>& lock, std::exception_ptr error, const Target& target) {
        terminate(lock, std::move(error), target);
    }

    template <class Target>
    void completed(std::unique_lock<std::mutex>& lock, const Target& target) {
        terminate(lock, Completed{}, target);
    }

    // Whether an error or completion was accepted; read under the owner's lock.
    bool terminated() const { return terminated_; }

private:
    // The ending is an exception_ptr or Completed; the event is built in place in the queue.
    template <class Ending, class Target>
    void terminate(std::unique_lock<std::mutex>& lock, Ending ending, const Target& target) {
        if (terminated_) {
            lock.unlock();
            return;
        }
        terminated_ = true;
        if (emitting_) {
            queue_.emplace_back(std::move(ending));
            lock.unlock();
            return;
        }
        emitting_ = true;
        lock.unlock();
        deliverThenDrain(lock, target, [&] {
            if constexpr (std::is_same_v<Ending, Completed>) {
                target.onCompleted();
            } else {
                target.onError(std::move(ending));
            }
        });
    }

    template <class Target, class Deliver>
    void deliverThenDrain(std::unique_lock<std::mutex>& lock, const Target& target, Deliver&& deliver) {
        try {
            deliver();
            lock.lock();
            while (!queue_.empty()) {
                draining_.swap(queue_);
                lock.unlock();
                for (const auto& event : draining_) {
                    event.deliverTo(target);
                }
                draining_.clear();
                lock.lock();
            }
            emitting_ = false;
            lock.unlock();
        } catch (...) {
            if (!lock.owns_lock()) {
                lock.lock();
            }
            emitting_ = false;
            queue_.clear();
            draining_.clear();
            lock.unlock();
            throw;
        }
    }

    bool emitting_ = false;
    bool terminated_ = false;
    std::vector<Event<T>> queue_;
    std::vector<Event<T>> draining_;
};

} // namespace vantor::rx::detail
