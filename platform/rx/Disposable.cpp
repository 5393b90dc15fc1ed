#include "platform/rx/Disposable.h"

#include <atomic>
#include <mutex>

#include "platform/rx/DisposeBag.h"

namespace vantor::rx {
namespace {

class ActionDisposable final : public DisposableBase {
public:
    explicit ActionDisposable(std::function<void()> action) : action_(std::move(action)) {}

    void dispose() override {
        if (disposed_.exchange(true)) {
            return;
        }
        std::function<void()> action;
        {
            const std::lock_guard lock(mutex_);
            action.swap(action_);
        }
        if (action) {
            action();
        }
    }
    bool isDisposed() const override { return disposed_.load(); }

private:
    std::atomic<bool> disposed_{false};
    std::mutex mutex_;
    std::function<void()> action_;
};

} // namespace

Disposable Disposable::create(std::function<void()> action) {
    return Disposable(std::make_shared<ActionDisposable>(std::move(action)));
}

void Disposable::disposedBy(DisposeBag& bag) const { bag.insert(*this); }

} // namespace vantor::rx
