#include "platform/rx/CompositeDisposable.h"

#include <mutex>
#include <vector>

namespace vantor::rx {

class CompositeDisposable::State final : public DisposableBase {
public:
    void add(Disposable disposable) {
        {
            const std::lock_guard lock(mutex_);
            if (!disposed_) {
                items_.push_back(std::move(disposable));
                return;
            }
        }
        disposable.dispose();
    }

    void dispose() override {
        std::vector<Disposable> items;
        {
            const std::lock_guard lock(mutex_);
            if (disposed_) {
                return;
            }
            disposed_ = true;
            items.swap(items_);
        }
        for (const auto& item : items) {
            item.dispose();
        }
    }

    bool isDisposed() const override {
        const std::lock_guard lock(mutex_);
        return disposed_;
    }

private:
    mutable std::mutex mutex_;
    bool disposed_ = false;
    std::vector<Disposable> items_;
};

CompositeDisposable::CompositeDisposable() : state_(std::make_shared<State>()) {}

void CompositeDisposable::add(Disposable disposable) const { state_->add(std::move(disposable)); }

void CompositeDisposable::dispose() const { state_->dispose(); }

bool CompositeDisposable::isDisposed() const { return state_->isDisposed(); }

Disposable CompositeDisposable::asDisposable() const { return Disposable(state_); }

} // namespace vantor::rx
