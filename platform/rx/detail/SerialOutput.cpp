#include "platform/rx/detail/SerialOutput.h"

#include <utility>

namespace vantor::rx::detail {

SerialOutput::~SerialOutput() = default;

void SerialOutput::emitError(std::unique_lock<std::mutex>& lock, std::exception_ptr error) {
    end(lock, std::move(error), false);
}

void SerialOutput::emitCompleted(std::unique_lock<std::mutex>& lock) { end(lock, nullptr, true); }

SerialOutput::Admission SerialOutput::admit(std::unique_lock<std::mutex>& lock) {
    if (terminated_) {
        lock.unlock();
        return Admission::dropped;
    }
    if (emitting_) {
        return Admission::queued;
    }
    emitting_ = true;
    lock.unlock();
    return Admission::deliver;
}

void SerialOutput::end(std::unique_lock<std::mutex>& lock, std::exception_ptr error, bool completed) {
    if (terminated_) {
        lock.unlock();
        return;
    }
    terminated_ = true;
    if (emitting_) {
        endingQueued_ = true;
        endingCompletes_ = completed;
        endingError_ = std::move(error);
        lock.unlock();
        return;
    }
    emitting_ = true;
    lock.unlock();
    try {
        deliverEnding(std::move(error), completed);
    } catch (...) {
        abandon(lock);
        throw;
    }
    drain(lock);
}

void SerialOutput::drain(std::unique_lock<std::mutex>& lock) {
    try {
        lock.lock();
        for (;;) {
            if (takeQueued()) {
                lock.unlock();
                deliverTaken();
                lock.lock();
            } else if (endingQueued_) {
                endingQueued_ = false;
                auto error = std::exchange(endingError_, nullptr);
                const bool completes = endingCompletes_;
                lock.unlock();
                deliverEnding(std::move(error), completes);
                lock.lock();
            } else {
                break;
            }
        }
        emitting_ = false;
        lock.unlock();
    } catch (...) {
        abandon(lock);
        throw;
    }
}

void SerialOutput::abandon(std::unique_lock<std::mutex>& lock) {
    if (!lock.owns_lock()) {
        lock.lock();
    }
    emitting_ = false;
    dropQueued();
    endingQueued_ = false;
    endingError_ = nullptr;
    lock.unlock();
}

void SerialOutput::deliverEnding(std::exception_ptr error, bool completed) {
    if (completed) {
        deliverCompleted();
    } else {
        deliverError(std::move(error));
    }
}

} // namespace vantor::rx::detail
