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

// A shared handle to a DisposableBase. A default-constructed handle holds nothing:
// disposing it does nothing and it reports itself disposed.
class Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::shared_ptr<DisposableBase> target) : target_(std::move(target)) {}

    // A disposable that runs the action once, on the first dispose().
    static Disposable create(std::function<void()> action);

    void dispose() const
    {
        if (target_) {
            target_->dispose();
        }
    }
    bool isDisposed() const { return !target_ || target_->isDisposed(); }

    // Hands the disposable to the bag, which disposes it when the bag goes.
    void disposedBy(DisposeBag& bag) const;

private:
    std::shared_ptr<DisposableBase> target_;
};

} // namespace vantor::rx
