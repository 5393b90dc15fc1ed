#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/threads/ParallelFor.h"

namespace vantor {

// Maps every element of `inputs` into a list of the same order. Chunks of the work are taken
// by the calling thread and by the process's worker pool, each with a mapper of its own made
// by `makeMapper`; the calling thread never waits for a chunk that nobody has begun, so a busy
// pool only slows the work down. Each input is handed to its mapper as an rvalue, so that what
// the inputs hold is also let go of on several threads. Rethrows the first exception a mapper
// threw.
template <class Output, class Input, class MakeMapper>
std::vector<Output> parallelMap(std::vector<Input> inputs, const MakeMapper& makeMapper) {
    constexpr std::size_t chunkSize = 256;
    std::vector<Output> outputs(inputs.size());
    const std::size_t chunks = (inputs.size() + chunkSize - 1) / chunkSize;
    threads::parallelFor(chunks, [&](std::size_t chunk) {
        auto mapper = makeMapper();
        const std::size_t end = std::min(inputs.size(), (chunk + 1) * chunkSize);
        for (std::size_t index = chunk * chunkSize; index < end; ++index) {
            outputs[index] = mapper(std::move(inputs[index]));
        }
    });
    return outputs;
}

} // namespace vantor
