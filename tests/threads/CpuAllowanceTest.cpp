#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/threads/CpuAllowance.h"
#include "platform/threads/ParallelFor.h"

namespace vantor::threads {
namespace {

struct QuotaCase {
    const char* name;
    const char* text;
    std::optional<std::size_t> cpus;
};

class QuotaCpus : public testing::TestWithParam<QuotaCase> {};

TEST_P(QuotaCpus, CountsTheCpusAQuotaAmountsTo) { EXPECT_EQ(quotaCpus(GetParam().text), GetParam().cpus); }

INSTANTIATE_TEST_SUITE_P(
    Cases, QuotaCpus,
    testing::Values(QuotaCase{"twoCpusV2", "200000 100000\n", 2}, QuotaCase{"twoCpusV1", "200000 100000", 2},
                    // Part of a CPU still runs one thread; a part beyond whole ones, one more.
                    QuotaCase{"halfACpu", "50000 100000\n", 1}, QuotaCase{"twoAndAHalfCpus", "250000 100000\n", 3},
                    QuotaCase{"noQuotaV2", "max 100000\n", std::nullopt},
                    QuotaCase{"noQuotaV1", "-1 100000", std::nullopt}, QuotaCase{"emptyText", "", std::nullopt},
                    QuotaCase{"noPeriod", "200000", std::nullopt}, QuotaCase{"zeroPeriod", "200000 0", std::nullopt},
                    QuotaCase{"garbled", "2x0000 100000", std::nullopt}),
    [](const testing::TestParamInfo<QuotaCase>& param) { return std::string(param.param.name); });

TEST(CpuAllowance, LiesWithinTheCpusTheProcessMayRunOn) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    EXPECT_GE(cpuAllowance(), 1U);
    EXPECT_LE(cpuAllowance(), static_cast<std::size_t>(CPU_COUNT(&allowed)));
    EXPECT_EQ(parallelWidth(), cpuAllowance());
}

TEST(ParallelFor, RunsEveryIndexOnce) {
    std::vector<int> runs(1000, 0);
    parallelFor(
        runs.size(), [&](std::size_t i) { ++runs[i]; }, 7);
    EXPECT_EQ(std::count(runs.begin(), runs.end(), 1), 1000);
}

} // namespace
} // namespace vantor::threads
