#pragma once

#include <cstddef>
#include <functional>

namespace vantor::threads {

// Runs body(0) ... body(count - 1), on the calling thread and on the process's worker pool,
// which has one thread fewer than the CPUs the process may use and lives as long as the
// process. The calling thread takes indexes too and waits only for indexes that a worker has
// begun, so a busy pool (or a call from a worker) only slows the loop down. Indexes are handed
// out in runs of `grain`. Rethrows the first exception a body threw, once every body stopped.
void parallelFor(std::size_t count, const std::function<void(std::size_t)>& body, std::size_t grain = 1);

// The number of threads a loop may run on: the pool's workers and the calling thread.
std::size_t parallelWidth();

} // namespace vantor::threads
