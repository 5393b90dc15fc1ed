#pragma once

#include <mutex>
#include <vector>

#include "platform/rx/Disposable.h"

namespace vantor::rx {

// Owns subscriptions and disposes them all when it is destroyed or replaced
// (assigning a fresh bag disposes what the old one held). Thread-safe to insert into.
class DisposeBag {
public:
    DisposeBag() = default;
    DisposeBag(const DisposeBag&) = delete;
    DisposeBag& operator=(const DisposeBag&) = delete;
    DisposeBag(DisposeBag&& other) noexcept;
    DisposeBag& operator=(DisposeBag&& other) noexcept;
    ~DisposeBag();

    void insert(Disposable disposable);

private:
    void disposeAll() noexcept;

    std::mutex mutex_;
    std::vector<Disposable> items_;
};

} // namespace vantor::rx
