#pragma once

#include <exception>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rx/detail/SerialOutput.h"
#include "platform/rx/detail/Sink.h"

namespace vantor::rx::detail {

// A sink that observes one upstream of In and forwards Out; errors and completion pass on.
template <class In, class Out>
class OperatorSink : public Sink<Out>, public ObserverBase<In> {
public:
    using Sink<Out>::Sink;

    void onError(std::exception_ptr error) override { this->forwardError(std::move(error)); }
    void onCompleted() override { this->forwardCompleted(); }
};

// A sink fed by several upstreams, possibly on several threads: its state and its output
// share one lock, and its output is serialised (see SerialOutput). What it emits is an Item,
// turned into the output value by deliverItem() on the emitting thread without the lock
// held: an operator whose user function makes the value (combineLatest's combine) emits the
// inputs and calls the function there, so the function may feed the operator again without
// a deadlock.
template <class Out, class Item = Out>
class MergingSink : public Sink<Out>, public SerialOutput {
public:
    using Sink<Out>::Sink;

    // An error from any upstream ends the result; an operator with other rules hides this.
    template <class Tag>
    void inputError(Tag, std::exception_ptr error) {
        auto lock = this->lock();
        emitError(lock, std::move(error));
    }

protected:
    using SerialOutput::lock;

    // Takes the lock held and returns with it released.
    void emitNext(std::unique_lock<std::mutex>& lock, const Item& item) {
        switch (admit(lock)) {
        case Admission::dropped:
            return;
        case Admission::queued:
            queued_.push_back(item);
            lock.unlock();
            return;
        case Admission::deliver:
            break;
        }
        try {
            deliverItem(item);
        } catch (...) {
            abandon(lock);
            throw;
        }
        drain(lock);
    }

    // Serialised, without the lock: passes the item on as the output value.
    virtual void deliverItem(const Item& item) {
        if constexpr (std::is_same_v<Item, Out>) {
            this->forwardNext(item);
        }
    }

    // For deliverItem(): makes the value with the user function and passes it on; a throw
    // from the function ends the stream with it (a throw from the subscriber goes back to
    // the sender).
    template <class Make>
    void deliverMade(Make&& make) {
        std::optional<Out> value;
        try {
            value.emplace(std::forward<Make>(make)());
        } catch (...) {
            this->forwardError(std::current_exception());
            return;
        }
        this->forwardNext(*value);
    }

private:
    bool takeQueued() override {
        draining_.swap(queued_);
        return !draining_.empty();
    }
    void deliverTaken() override {
        for (const auto& item : draining_) {
            deliverItem(item);
        }
        draining_.clear();
    }
    void dropQueued() override {
        queued_.clear();
        draining_.clear();
    }
    void deliverError(std::exception_ptr error) override { this->forwardError(std::move(error)); }
    void deliverCompleted() override { this->forwardCompleted(); }

    std::vector<Item> queued_;
    std::vector<Item> draining_;
};

// Tags of the upstreams of two-source operators.
struct FromSource {};
struct FromOther {};
struct FromTrigger {};

// Feeds the events of one upstream into a method group of a shared sink.
template <class T, class Owner, class Tag>
class InputObserver final : public ObserverBase<T>, public SharedObject {
public:
    InputObserver(std::shared_ptr<Owner> owner, Tag tag) : owner_(std::move(owner)), tag_(tag) {}
    void onNext(const T& value) override { owner_->inputNext(tag_, value); }
    void onError(std::exception_ptr error) override { owner_->inputError(tag_, std::move(error)); }
    void onCompleted() override { owner_->inputCompleted(tag_); }

private:
    std::shared_ptr<Owner> owner_;
    Tag tag_;
};

template <class T, class Owner, class Tag>
Observer<T> inputObserver(std::shared_ptr<Owner> owner, Tag tag) {
    return Observer<T>(makeSharedAs<ObserverBase<T>, InputObserver<T, Owner, Tag>>(std::move(owner), tag));
}

} // namespace vantor::rx::detail
