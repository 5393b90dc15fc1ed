#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/rx/BackgroundScheduler.h"

namespace vantor {

// Maps every element of `inputs` into a list of the same order. Chunks of the work are taken
// by the calling thread and by helpers on the background pool, each with a mapper of its own
// made by `makeMapper`; the calling thread never waits for a chunk that nobody has begun, so
// a busy pool only slows the work down. Each input is handed to its mapper as an rvalue, so
// that what the inputs hold is also let go of on several threads. Rethrows the first
// exception a mapper threw.
template <class Output, class Input, class MakeMapper>
std::vector<Output> parallelMap(std::vector<Input> inputs, const MakeMapper& makeMapper) {
    constexpr std::size_t chunkSize = 256;
    if (inputs.empty()) {
        return {};
    }
    const std::size_t chunks = (inputs.size() + chunkSize - 1) / chunkSize;
    std::vector<Output> outputs(inputs.size());

    struct Work {
        std::atomic<std::size_t> nextChunk{0};
        std::atomic<std::size_t> doneChunks{0};
        std::mutex failureMutex;
        std::exception_ptr failure;
    };
    const auto work = std::make_shared<Work>();
    // Runs chunks until none is left. A helper that starts after the work was finished takes
    // no chunk and touches neither list.
    const auto runChunks = [work, chunks, &inputs, &outputs, &makeMapper] {
        for (std::size_t chunk = work->nextChunk++; chunk < chunks; chunk = work->nextChunk++) {
            try {
                auto mapper = makeMapper();
                const std::size_t end = std::min(inputs.size(), (chunk + 1) * chunkSize);
                for (std::size_t index = chunk * chunkSize; index < end; ++index) {
                    outputs[index] = mapper(std::move(inputs[index]));
                }
            } catch (...) {
                const std::lock_guard lock(work->failureMutex);
                if (!work->failure) {
                    work->failure = std::current_exception();
                }
            }
            if (++work->doneChunks == chunks) {
                work->doneChunks.notify_all();
            }
        }
    };
    const std::size_t helpers = std::min<std::size_t>(chunks, std::max(1U, std::thread::hardware_concurrency())) - 1;
    rx::BackgroundScheduler pool;
    for (std::size_t helper = 0; helper < helpers; ++helper) {
        pool.scheduleNow(runChunks);
    }
    runChunks();
    for (std::size_t done = work->doneChunks; done < chunks; done = work->doneChunks) {
        work->doneChunks.wait(done);
    }
    if (work->failure) {
        std::rethrow_exception(work->failure);
    }
    return outputs;
}

} // namespace vantor
