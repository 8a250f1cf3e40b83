/*
 * Checks that the sandbox's random numbers repeat for a given seed, lie from 0 up to but not
 * including 1, and give chances that are certain at both ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sdk/sandbox/SandboxRandom.h"

namespace Sdk {
namespace {

std::vector<double> Draw(std::uint64_t seed, int count) {
    SandboxRandom random(seed);
    std::vector<double> numbers;
    numbers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) numbers.push_back(random.Next());
    return numbers;
}

TEST(SandboxRandomTest, TheSameSeedGivesTheSameSequenceAndAnotherSeedAnother) {
    const std::vector<double> first = Draw(42, 100);
    EXPECT_EQ(first, Draw(42, 100));
    EXPECT_NE(first, Draw(43, 100));
    for (double number : first) {
        EXPECT_GE(number, 0.0);
        EXPECT_LT(number, 1.0);
    }
}

TEST(SandboxRandomTest, RatesOfZeroAndOneAreCertainAndOthersAreKept) {
    SandboxRandom random(7);
    int hits = 0;
    for (int i = 0; i < 1000; ++i) {
        EXPECT_TRUE(random.Chance(1.0));
        EXPECT_FALSE(random.Chance(0.0));
        if (random.Chance(0.3)) ++hits;
    }
    // The expected count is 1000 x 0.3 = 300. The margin of 60 is about four standard deviations,
    // and the fixed seed keeps the result the same on each run.
    EXPECT_NEAR(hits, 300, 60);
}

}  // namespace
}  // namespace Sdk
