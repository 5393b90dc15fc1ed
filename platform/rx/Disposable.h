#pragma once

#include <functional>
#include <memory>

namespace vantor::rx {

// Something that can be stopped: a subscription, a scheduled action, a timer.
// Implementations make dispose() idempotent and safe to call from any thread.
class DisposableBase {
public:
    virtual ~DisposableBase() = default;
    virtual void dispose() = 0;
    virtual bool isDisposed() const = 0;
};

class DisposeBag;

// A handle to a DisposableBase. A default-constructed handle holds nothing: disposing it
// does nothing and it reports itself disposed.
//
// The handle of a subscription does not own it: a running subscription is owned by what
// feeds it (a subject's list of subscribers, a pending timer, an inner stream), so that
// its callbacks and what they capture go as soon as it ends, however long the handle is
// kept. An ended subscription reports itself disposed.
//
// What dispose() guarantees:
// - Idempotent, safe from any thread, never throws, and never waits for a delivery in
//   progress on another thread.
// - On the delivering thread (from inside one of the subscription's own callbacks, or from
//   anything they call): nothing reaches the observer after dispose() returns.
// - From another thread: the delivery that is running when dispose() is called may still
//   complete and at most the event being handed over then may still arrive; nothing after
//   it. The callbacks' captured state is released once that delivery has returned.
// The rule for views, which follows from this: observe on the main scheduler and dispose on
// the main thread (platform/rx/qt/Bind.h does both), so that disposal is on the delivering
// thread and nothing reaches a widget after it is gone.
class Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::shared_ptr<DisposableBase> target) : target_(std::move(target)) {}

    // A handle that does not keep the target alive; when the target is gone the handle
    // reports itself disposed.
    static Disposable unowned(const std::shared_ptr<DisposableBase>& target) {
        Disposable handle;
        handle.unowned_ = target;
        return handle;
    }

    // A disposable that runs the action once, on the first dispose().
    static Disposable create(std::function<void()> action);

    void dispose() const {
        if (target_) {
            target_->dispose();
        } else if (const auto target = unowned_.lock()) {
            target->dispose();
        }
    }
    bool isDisposed() const {
        if (target_) {
            return target_->isDisposed();
        }
        const auto target = unowned_.lock();
        return !target || target->isDisposed();
    }

    // Hands the disposable to the bag, which disposes it when the bag goes.
    void disposedBy(DisposeBag& bag) const;

private:
    std::shared_ptr<DisposableBase> target_;
    std::weak_ptr<DisposableBase> unowned_;
};

} // namespace vantor::rx
