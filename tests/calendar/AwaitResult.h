#pragma once

#include <chrono>
#include <exception>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rx/Observable.h"

namespace vantor::testing {

// What a one-shot stream delivered before it ended.
template <class T>
struct Outcome {
    std::vector<T> values;
    std::exception_ptr error;
    bool completed = false;

    // The error's message; empty when the stream did not fail.
    std::string errorMessage() const {
        if (!error) {
            return {};
        }
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& failure) {
            return failure.what();
        }
    }
};

// Subscribes and blocks until the stream ends, on whichever thread it ends. The bound only
// guards against a hang: reaching it fails the test.
template <class T>
Outcome<T> awaitResult(const rx::Observable<T>& stream, std::chrono::seconds bound = std::chrono::seconds(30)) {
    auto outcome = std::make_shared<Outcome<T>>();
    auto ended = std::make_shared<std::promise<void>>();
    std::future<void> done = ended->get_future();
    const rx::Disposable subscription =
        stream.subscribe([outcome](const T& value) { outcome->values.push_back(value); },
                         [outcome, ended](std::exception_ptr error) {
                             outcome->error = std::move(error);
                             ended->set_value();
                         },
                         [outcome, ended] {
                             outcome->completed = true;
                             ended->set_value();
                         });
    if (done.wait_for(bound) != std::future_status::ready) {
        subscription.dispose();
        ADD_FAILURE() << "the stream did not end";
        return {};
    }
    // Moved, not copied: the stream's thread may still hold the shared outcome, and the error
    // must have one owner only.
    return std::move(*outcome);
}

} // namespace vantor::testing
