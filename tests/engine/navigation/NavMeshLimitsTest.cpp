// Grounds and blockers of sizes and places no farm has: a ground too large for the mesh is
// one clear error and no mesh (never a crash); a blocker far off the ground or larger than
// the mesh can cut leaves the mesh standing, with at most one error line, and frames go on.
#include "tests/engine/navigation/NavigationFixture.h"

namespace {

using NavMeshLimitsTest = NavigationFixture;

constexpr float TWO_31 = 2147483648.0f;

TEST(NavMeshLimits, AGroundTooLargeForTheMeshIsOneErrorAndNoMesh) {
    Log::SetConsole(false);
    for (glm::vec2 size : {glm::vec2(TWO_31), glm::vec2(1e6f, 10.0f), glm::vec2(1e30f)}) {
        Log::Capture capture;
        {
            World world;
            world.Build(
                [&] { world.CreateObject("Ground").AddComponent<NavMeshSurface>().size = size; });
            for (int i = 0; i < 3; ++i) world.Step(0.02f);
            EXPECT_FALSE(Navigation::Of(world).hasMesh()) << size.x;
        }
        EXPECT_EQ(capture.Matching("The navigation ground of").size(), 1u) << size.x;
        EXPECT_TRUE(capture.Contains("'Ground' has no navigation mesh")) << size.x;
    }
}

TEST_F(NavMeshLimitsTest, BlockersOffTheGroundOrLargerThanTheMeshLeaveItStanding) {
    Log::Capture capture;
    Wall({TWO_31, TWO_31}, {TWO_31 + 2.0f, TWO_31 + 2.0f}, "FarAway");
    Wall({-1e6f, -1.0f}, {1e6f, 1.0f}, "Endless");
    NavMeshAgent& agent = Agent({-5.0f, 0.0f, -5.0f});
    agent.SetDestination({5.0f, 0.0f, -5.0f});
    WalkUntilThere(agent);
    EXPECT_TRUE(navigation().hasMesh());
    EXPECT_NEAR(At(agent).x, 5.0f, 0.1f) << "the walker went on";
    EXPECT_EQ(capture.lines().size(), 1u) << "one line for the blocker too large to cut";
    EXPECT_TRUE(capture.Contains("cannot cut a blocker of 2000000")) << capture.lines().size();
}

}  // namespace
