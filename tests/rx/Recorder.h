#pragma once

#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rx/Observer.h"

namespace vantor::rx::testing {

// Records what a stream delivers, for assertions. Thread-safe to read while fed.
template <class T>
class Recorder {
public:
    Observer<T> observer() {
        return Observer<T>::make([state = state_](const T& value) { state->add(value); },
                                 [state = state_](std::exception_ptr error) { state->fail(error); },
                                 [state = state_] { state->complete(); });
    }

    std::vector<T> values() const {
        const std::lock_guard lock(state_->mutex);
        return state_->values;
    }
    bool completed() const {
        const std::lock_guard lock(state_->mutex);
        return state_->completions > 0;
    }
    // The message of the error received, or empty when none came.
    std::string errorMessage() const {
        const std::lock_guard lock(state_->mutex);
        if (!state_->error) {
            return {};
        }
        try {
            std::rethrow_exception(state_->error);
        } catch (const std::exception& e) {
            return e.what();
        }
    }
    // Events after an error or completion, or a second ending: each breaks the stream's rules.
    int violations() const {
        const std::lock_guard lock(state_->mutex);
        return state_->violations;
    }

private:
    struct State {
        std::mutex mutex;
        std::vector<T> values;
        std::exception_ptr error;
        int completions = 0;
        int violations = 0;

        bool ended() const { return error || completions > 0; }
        void add(const T& value) {
            const std::lock_guard lock(mutex);
            violations += ended() ? 1 : 0;
            values.push_back(value);
        }
        void fail(std::exception_ptr failure) {
            const std::lock_guard lock(mutex);
            violations += ended() ? 1 : 0;
            error = failure;
        }
        void complete() {
            const std::lock_guard lock(mutex);
            violations += ended() ? 1 : 0;
            ++completions;
        }
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

inline std::exception_ptr failure(const std::string& message) {
    return std::make_exception_ptr(std::runtime_error(message));
}

} // namespace vantor::rx::testing
