#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vantor::threads {

// How many CPUs this process may run on: its CPU affinity mask (as narrowed by taskset or a
// container), further bounded by its control group's CPU quota (a container given "two
// CPUs" of a larger machine), at least 1. Read once: the worker pool is sized by it.
std::size_t cpuAllowance();

// The CPUs a control group's quota amounts to, rounded up: from cgroup v2's cpu.max
// ("200000 100000", or "max 100000" for none) or from cgroup v1's cpu.cfs_quota_us and
// cpu.cfs_period_us joined by a space ("-1 100000" for none). None when there is no quota or
// the text cannot be read.
std::optional<std::size_t> quotaCpus(std::string_view quotaAndPeriod);

} // namespace vantor::threads
