#pragma once

#include <mutex>
#include <utility>

#include "platform/rx/Disposable.h"

namespace vantor::rx::detail {

// A slot for one replaceable disposable: replacing disposes the one before; disposing the
// slot disposes the current one and every later one at once.
class SerialDisposable final : public DisposableBase {
public:
    void replace(Disposable next) {
        Disposable previous;
        {
            const std::lock_guard lock(mutex_);
            if (!disposed_) {
                previous = std::exchange(current_, std::move(next));
            } else {
                previous = std::move(next);
            }
        }
        previous.dispose();
    }

    void dispose() override {
        Disposable current;
        {
            const std::lock_guard lock(mutex_);
            if (disposed_) {
                return;
            }
            disposed_ = true;
            current = std::exchange(current_, Disposable());
        }
        current.dispose();
    }

    bool isDisposed() const override {
        const std::lock_guard lock(mutex_);
        return disposed_;
    }

private:
    mutable std::mutex mutex_;
    bool disposed_ = false;
    Disposable current_;
};

} // namespace vantor::rx::detail
