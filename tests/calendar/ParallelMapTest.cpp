#include <stdexcept>

#include <gtest/gtest.h>

#include "core/calendar/ParallelMap.h"

namespace vantor::testing {
namespace {

TEST(ParallelMapTest, KeepsTheOrderOverManyChunks) {
    std::vector<int> inputs(10'000);
    for (int i = 0; i < static_cast<int>(inputs.size()); ++i) {
        inputs[static_cast<std::size_t>(i)] = i;
    }
    const auto outputs = parallelMap<std::string>(inputs, [] { return [](int i) { return std::to_string(i * 2); }; });
    ASSERT_EQ(outputs.size(), inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        ASSERT_EQ(outputs[i], std::to_string(inputs[i] * 2)) << i;
    }
    EXPECT_TRUE(parallelMap<int>(std::vector<int>{}, [] { return [](int i) { return i; }; }).empty());
}

TEST(ParallelMapTest, PassesOnAMappersFailureOnceEveryChunkHasStopped) {
    const std::vector<int> inputs(5'000, 1);
    std::vector<int> poisoned = inputs;
    poisoned[4'321] = 0;
    const auto failing = [] {
        return [](int i) {
            if (i == 0) {
                throw std::runtime_error("cannot map 0");
            }
            return i;
        };
    };
    EXPECT_THROW(parallelMap<int>(poisoned, failing), std::runtime_error);
    EXPECT_EQ(parallelMap<int>(inputs, failing).size(), inputs.size());
}

} // namespace
} // namespace vantor::testing
