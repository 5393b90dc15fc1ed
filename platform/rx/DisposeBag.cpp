#include "platform/rx/DisposeBag.h"

namespace vantor::rx {

DisposeBag::DisposeBag(DisposeBag&& other) noexcept {
    const std::lock_guard lock(other.mutex_);
    items_.swap(other.items_);
}

DisposeBag& DisposeBag::operator=(DisposeBag&& other) noexcept {
    if (this != &other) {
        disposeAll();
        std::vector<Disposable> taken;
        {
            const std::lock_guard lock(other.mutex_);
            taken.swap(other.items_);
        }
        const std::lock_guard lock(mutex_);
        items_.swap(taken);
    }
    return *this;
}

DisposeBag::~DisposeBag() { disposeAll(); }

void DisposeBag::insert(Disposable disposable) {
    const std::lock_guard lock(mutex_);
    items_.push_back(std::move(disposable));
}

void DisposeBag::disposeAll() noexcept {
    std::vector<Disposable> items;
    {
        const std::lock_guard lock(mutex_);
        items.swap(items_);
    }
    for (const auto& item : items) {
        item.dispose();
    }
}

} // namespace vantor::rx
