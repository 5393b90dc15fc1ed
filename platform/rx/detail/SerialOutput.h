#pragma once

#include <exception>
#include <mutex>

namespace vantor::rx::detail {

// Serialises the events that several threads (or a feedback loop on one thread) send to one
// output: one caller delivers at a time; events arriving meanwhile are queued and delivered
// by that caller, in order, after the event it is delivering. No lock is held while the
// output runs, so an output that feeds its own source queues instead of deadlocking. Nothing
// passes after the first error or completion.
//
// The owner's state and the output share the lock(): every emitting call takes it held and
// returns with it released, so the owner can update its state and emit in one critical
// section and keep the order. This part, which does not depend on the value type, is
// compiled once (SerialOutput.cpp); the owner keeps the queued values (see MergingSink).
class SerialOutput {
public:
    SerialOutput() = default;
    SerialOutput(const SerialOutput&) = delete;
    SerialOutput& operator=(const SerialOutput&) = delete;
    virtual ~SerialOutput();

protected:
    std::unique_lock<std::mutex> lock() { return std::unique_lock(mutex_); }

    void emitError(std::unique_lock<std::mutex>& lock, std::exception_ptr error);
    void emitCompleted(std::unique_lock<std::mutex>& lock);

    // Whether an error or completion was accepted; read under the lock.
    bool ended() const { return terminated_; }

    // What becomes of a value that the owner emits.
    enum class Admission {
        dropped, // the output has ended; the lock is released
        queued,  // another call is delivering: the owner queues the value, then releases the lock
        deliver, // the owner delivers it now, without the lock, then calls drain()
    };
    Admission admit(std::unique_lock<std::mutex>& lock);

    // After a delivery: delivers what was queued meanwhile, then releases the output to the
    // next caller. Takes the lock released and returns with it released.
    void drain(std::unique_lock<std::mutex>& lock);

    // After a throw from a delivery: drops what was queued and releases the output, so the
    // throw can go back to the sender. Takes the lock in either state, returns it released.
    void abandon(std::unique_lock<std::mutex>& lock);

    // The owner's queue. Under the lock: moves the queued values aside for delivery; false
    // when there are none.
    virtual bool takeQueued() = 0;
    // Without the lock: delivers the values moved aside, in order, and forgets them.
    virtual void deliverTaken() = 0;
    // Under the lock: forgets every queued value and every one moved aside.
    virtual void dropQueued() = 0;

    virtual void deliverError(std::exception_ptr error) = 0;
    virtual void deliverCompleted() = 0;

private:
    void end(std::unique_lock<std::mutex>& lock, std::exception_ptr error, bool completed);
    void deliverEnding(std::exception_ptr error, bool completed);

    std::mutex mutex_;
    bool emitting_ = false;
    bool terminated_ = false;
    // The ending waiting behind the queued values (it is always the last event).
    bool endingQueued_ = false;
    bool endingCompletes_ = false;
    std::exception_ptr endingError_;
};

} // namespace vantor::rx::detail
