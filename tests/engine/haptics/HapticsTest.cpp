// Light taps reach the world's haptics output; headless, they are recorded.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/haptics/Haptics.h"

namespace {

TEST(HapticsTest, HeadlessTapsAreRecordedAtTheirGameTime) {
    World world;
    Haptics& haptics = Haptics::Of(world);
    haptics.LightImpact();
    // Five steps of 0.1 s bring the game time to 0.5. The steps are summed floats, so the second
    // tap is compared with a tolerance, while the first, taken before any step, must be exactly 0.
    for (int i = 0; i < 5; ++i) world.Step(0.1f);
    haptics.LightImpact();
    ASSERT_EQ(haptics.headless()->requests().size(), 2u);
    EXPECT_EQ(haptics.headless()->requests()[0], 0.0);
    EXPECT_NEAR(haptics.headless()->requests()[1], 0.5, 1e-6);
}

TEST(HapticsTest, TheRecordKeepsTheLatestTapsOnly) {
    World world;
    Haptics& haptics = Haptics::Of(world);
    constexpr int TAPS = 5 * static_cast<int>(HeadlessHaptics::KEPT) + 7;
    for (int i = 0; i < TAPS; ++i) {
        haptics.LightImpact();
        world.Step(0.01f);
    }
    const std::vector<double>& taps = haptics.headless()->requests();
    ASSERT_GE(taps.size(), HeadlessHaptics::KEPT);
    ASSERT_LE(taps.size(), 2 * HeadlessHaptics::KEPT);
    EXPECT_NEAR(taps.back(), (TAPS - 1) * 0.01, 1e-3);
    // Tap i falls at i * 0.01 s, so a record of n taps that kept the newest without a gap starts
    // with tap TAPS - n. With n = KEPT + 7, for example, the oldest one left is tap 4 * KEPT.
    EXPECT_NEAR(taps.front(), static_cast<double>(TAPS - static_cast<int>(taps.size())) * 0.01,
                1e-3);
}

class CountingHaptics : public HapticsOutput {
public:
    explicit CountingHaptics(int& count) : count_(count) {}
    void LightImpact(double) override { ++count_; }

private:
    // Refers to the test's own counter, because the output itself is handed over to the world and
    // the test keeps no pointer to it.
    int& count_;
};

TEST(HapticsTest, AnotherOutputTakesThePlaceOfTheRecord) {
    World world;
    int count = 0;
    Haptics::Of(world).SetOutput(std::make_unique<CountingHaptics>(count));
    Haptics::Of(world).LightImpact();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Haptics::Of(world).headless(), nullptr);
}

}  // namespace
