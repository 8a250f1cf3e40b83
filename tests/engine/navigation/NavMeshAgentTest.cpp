// Agents walking the mesh: round blockers, apart from each other, to the nearest point of an
// unreachable destination, at their speed, facing the way they walk; standing still while
// switched off.
#include <gmock/gmock.h>

#include <glm/gtc/quaternion.hpp>

#include "tests/engine/navigation/NavigationFixture.h"

namespace {

using NavMeshAgentTest = NavigationFixture;
// Used where a test compares a place with an ideal edge of the mesh, such as a box side plus the
// 0.4 margin.
constexpr float CELL_SLACK = 0.25f;  // the mesh follows blockers to about a cell

// The vec2 corners hold x and z, so their y is compared with the point's z. The comparisons are
// strict: a point exactly on the border counts as outside.
bool Inside(glm::vec3 point, glm::vec2 low, glm::vec2 high) {
    return point.x > low.x && point.x < high.x && point.z > low.y && point.z < high.y;
}

TEST_F(NavMeshAgentTest, AnAgentWalksRoundABoxToItsDestinationAtItsSpeedFacingItsWay) {
    Wall({-1.0f, -4.0f}, {1.0f, 4.0f});
    NavMeshAgent& agent = Agent({-5.0f, 0.0f, 0.0f});
    agent.speed = 3.0f;
    agent.SetDestination({5.0f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_TRUE(navigation().hasMesh());
    // The straight line through the box is 10 long. Even a path touching the bare corners at z = 4
    // takes 5.66 + 2 + 5.66, about 13.3, so anything above 10.5 can only be a way round.
    EXPECT_GT(agent.remainingDistance(), 10.5f) << "the walk goes round the box";

    glm::vec3 before = At(agent);
    float walked = 0.0f;
    int frame = 0;
    // The walk ends when the remaining distance reaches zero. The limit of 600 frames stops a
    // walker that never arrives, and the checks after the loop then fail.
    for (; frame < 600 && agent.remainingDistance() > 0.0f; ++frame) {
        world.Step(FRAME);
        glm::vec3 now = At(agent);
        float step = glm::length(now - before);
        walked += step;
        // The crowd steers every other frame and the walker goes on along its velocity in
        // between: a frame that catches up on a turn or a speed-up may go a little farther.
        EXPECT_LE(step, agent.speed * FRAME * 1.1f) << "frame " << frame;
        EXPECT_FALSE(Inside(now, {-1.0f, -4.0f}, {1.0f, 4.0f})) << "frame " << frame;
        EXPECT_EQ(now.y, 0.0f) << "on the ground";
        // The direction of a very short step says little, and normalising a zero step would give
        // no direction at all. Facing is therefore checked only above half the full pace, where a
        // dot product of 0.8 allows about 37 degrees between facing and movement.
        if (step > 0.5f * agent.speed * FRAME) {
            glm::vec3 way = glm::normalize(now - before);
            EXPECT_GT(glm::dot(agent.transform().forward(), way), 0.8f) << "frame " << frame;
        }
        before = now;
    }
    EXPECT_NEAR(glm::length(At(agent) - glm::vec3(5.0f, 0.0f, 0.0f)), 0.0f, 0.06f);
    EXPECT_GT(walked, 10.5f);
    // Single frames may run a tenth over the speed, but the whole walk may not: what one frame
    // gains has to be made up for in others. After the loop, frame holds the number of steps
    // taken.
    EXPECT_LE(walked, agent.speed * FRAME * static_cast<float>(frame))
        << "never faster than its speed";
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
    EXPECT_TRUE(agent.hasDestination());
}

// Along a straight stretch a walker already facing its way keeps that facing; one turned by
// the game turns back to its way.
TEST_F(NavMeshAgentTest, AWalkerTurnedAwayOnAStraightStretchTurnsBackToItsWay) {
    NavMeshAgent& agent = Agent({-8.0f, 0.0f, 0.0f});
    agent.SetDestination({8.0f, 0.0f, 0.0f});
    Frames(50);
    const glm::vec3 way(1.0f, 0.0f, 0.0f);
    EXPECT_GT(glm::dot(agent.transform().forward(), way), 0.99f) << "facing its way";
    agent.transform().SetRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f)));
    Frames(1);
    // A dot product of 0.99 is about 8 degrees off the way. One frame after the turn the walker
    // must still be further off than that, which rules out snapping round at once; the 20 frames
    // that follow must bring it back within it.
    EXPECT_LT(glm::dot(agent.transform().forward(), way), 0.99f) << "turning at its pace";
    Frames(20);
    EXPECT_GT(glm::dot(agent.transform().forward(), way), 0.99f) << "facing its way again";
}

TEST_F(NavMeshAgentTest, TwoAgentsCrossingKeepApartAndBothArrive) {
    NavMeshAgent& east = Agent({-5.0f, 0.0f, 0.0f}, "East");
    // The two lanes lie only 0.05 apart, so the walkers meet almost head-on. Without steering
    // aside they would pass at that distance, far below the 0.7 asked for.
    NavMeshAgent& west = Agent({5.0f, 0.0f, 0.05f}, "West");
    east.SetDestination({5.0f, 0.0f, 0.0f});
    west.SetDestination({-5.0f, 0.0f, 0.05f});
    float closest = 100.0f;
    for (int frame = 0; frame < 500; ++frame) {
        world.Step(FRAME);
        closest = std::min(closest, glm::length(At(east) - At(west)));
    }
    EXPECT_GT(closest, 0.7f) << "two radii of 0.4 apart, give or take the steering";
    EXPECT_NEAR(glm::length(At(east) - glm::vec3(5.0f, 0.0f, 0.0f)), 0.0f, 0.1f);
    EXPECT_NEAR(glm::length(At(west) - glm::vec3(-5.0f, 0.0f, 0.05f)), 0.0f, 0.1f);
}

TEST_F(NavMeshAgentTest, ADestinationOffTheMeshEndsAtTheNearestPointOnIt) {
    struct Case {
        const char* where;
        glm::vec3 asked;
        glm::vec3 nearest;
    };
    // The ground ends at x = 10, the box covers x 4..6, z -1..1; the mesh keeps 0.4 off both.
    const Case cases[] = {
        {"beyond the edge", {30.0f, 0.0f, 2.0f}, {9.6f, 0.0f, 2.0f}},
        {"inside the box", {5.0f, 0.0f, 0.5f}, {5.0f, 0.0f, 1.4f}},
        {"above the ground", {-3.0f, 4.0f, -3.0f}, {-3.0f, 0.0f, -3.0f}},
    };
    // Expected points follow from the 0.4 margin. The edge at x = 10 gives 9.6. From z = 0.5
    // inside the box the nearest free point is at z = 1 + 0.4 = 1.4, which is 0.9 away, against
    // 1.4 to either x side and 1.9 to the far z side.
    Wall({4.0f, -1.0f}, {6.0f, 1.0f});
    for (const Case& c : cases) {
        NavMeshAgent& agent = Agent({-5.0f, 0.0f, 0.0f}, c.where);
        // One frame has to pass before the destination is set, so that the mesh exists with the
        // wall cut out of it and destination() can be checked straight after the call.
        Frames(1);
        agent.SetDestination(c.asked);
        // destination() gives the point on the mesh that the agent will really walk to, not the
        // one asked for.
        EXPECT_NEAR(glm::length(agent.destination() - c.nearest), 0.0f, CELL_SLACK) << c.where;
        WalkUntilThere(agent);
        EXPECT_NEAR(glm::length(At(agent) - c.nearest), 0.0f, CELL_SLACK) << c.where;
        // Every case starts from the same spot, so the agent is removed and a frame run first; an
        // agent still around could push the next one aside.
        world.Destroy(agent.gameObject());
        Frames(1);
    }
}

TEST_F(NavMeshAgentTest, AnAgentSwitchedOffOrOnAnInactiveObjectStandsStill) {
    struct Case {
        const char* how;
        void (*stop)(NavMeshAgent&);
        void (*restart)(NavMeshAgent&);
    };
    const Case cases[] = {
        {"disabled", [](NavMeshAgent& a) { a.SetEnabled(false); },
         [](NavMeshAgent& a) { a.SetEnabled(true); }},
        {"inactive object", [](NavMeshAgent& a) { a.gameObject().SetActive(false); },
         [](NavMeshAgent& a) { a.gameObject().SetActive(true); }},
    };
    for (const Case& c : cases) {
        NavMeshAgent& agent = Agent({-5.0f, 0.0f, 3.0f}, c.how);
        agent.SetDestination({5.0f, 0.0f, 3.0f});
        Frames(10);
        c.stop(agent);
        glm::vec3 stopped = At(agent);
        // Shows that the agent was really walking before it was stopped; otherwise standing still
        // afterwards would prove nothing.
        EXPECT_GT(stopped.x, -5.0f) << c.how;
        Frames(50);
        // Compared exactly: a stopped agent may not drift even by a rounding error.
        EXPECT_EQ(At(agent), stopped) << c.how;
        // No new destination is given here, so the one set before the stop has to survive it.
        c.restart(agent);
        WalkUntilThere(agent);
        EXPECT_NEAR(At(agent).x, 5.0f, 0.06f) << c.how << " walks on to its destination";
        world.Destroy(agent.gameObject());
        Frames(1);
    }
}

TEST_F(NavMeshAgentTest, AnAgentPutElsewhereByTheGameWalksOnFromThere) {
    NavMeshAgent& agent = Agent({-5.0f, 0.0f, 0.0f});
    agent.SetDestination({5.0f, 0.0f, 0.0f});
    Frames(10);
    // The new place is about 6.1 from the destination, 1 across and 6 along, and well off the line
    // walked so far. An agent still steered from its old position would jump back there in the
    // next frame.
    agent.transform().SetPosition({4.0f, 0.0f, 6.0f});
    Frames(1);
    EXPECT_LT(glm::length(At(agent) - glm::vec3(4.0f, 0.0f, 6.0f)), 0.1f) << "not pulled back";
    EXPECT_LT(WalkUntilThere(agent), 2.5f);
    EXPECT_NEAR(glm::length(At(agent) - glm::vec3(5.0f, 0.0f, 0.0f)), 0.0f, 0.06f);
}

TEST_F(NavMeshAgentTest, IdleAgentsPutOnTopOfEachOtherStepApart) {
    // Before the mesh is built (they join with it) and after (they join as they are enabled).
    for (bool meshFirst : {false, true}) {
        SCOPED_TRACE(meshFirst ? "mesh first" : "agents first");
        if (meshFirst) Frames(1);
        NavMeshAgent& one = Agent({0.0f, 0.0f, 0.0f}, "One");
        // The centres start 0.3 apart, while two radii need 0.8. Neither agent is given a
        // destination, so only the keeping apart can move them.
        NavMeshAgent& other = Agent({0.3f, 0.0f, 0.0f}, "Other");
        Frames(100);
        EXPECT_GT(glm::length(At(one) - At(other)), 0.7f) << "two radii of 0.4 apart";
        world.Destroy(one.gameObject());
        world.Destroy(other.gameObject());
        Frames(1);
    }
}

TEST_F(NavMeshAgentTest, AnIdleAgentIsPushedOutOfAWallPutWhereItStands) {
    NavMeshAgent& agent = Agent({0.0f, 0.0f, 0.2f});
    Frames(5);
    // The box lands on an agent that is already standing there. At z = 0.2 the agent is 0.8 from
    // the nearest face, and having no destination it has no walk that would lead it out.
    Wall({-1.0f, -1.0f}, {1.0f, 1.0f});
    Frames(5);
    EXPECT_FALSE(Inside(At(agent), {-1.0f, -1.0f}, {1.0f, 1.0f}))
        << At(agent).x << ", " << At(agent).z;
}

// The same scene stepped twice from the start ends in exactly the same places.
TEST(NavigationRepeatTest, TheSameScenePlaysOutTheSameEveryTime) {
    // Each call makes its own world, surface, wall and walkers and returns only the positions, so
    // the second run can inherit nothing from the first through these objects.
    auto play = [] {
        Log::SetConsole(false);
        World world;
        std::vector<NavMeshAgent*> agents;
        world.Build([&] {
            world.CreateObject("Ground").AddComponent<NavMeshSurface>().size = {20.0f, 20.0f};
            GameObject& wall = world.CreateObject("Wall");
            wall.AddComponent<BoxCollider>().SetSize({1.0f, 2.0f, 6.0f});
            for (int i = 0; i < 3; ++i) {
                GameObject& figure = world.CreateObject("Walker");
                figure.transform().SetLocalPosition({-6.0f, 0.0f, static_cast<float>(i - 1)});
                agents.push_back(&figure.AddComponent<NavMeshAgent>());
            }
        });
        // The walkers start at z = -1, 0 and 1 and are sent to z = 1, 0 and -1. Their ways cross
        // behind or before the wall, so avoidance between agents is part of what must repeat.
        for (int i = 0; i < 3; ++i) agents[i]->SetDestination({6.0f, 0.0f, 1.0f - i});
        std::vector<glm::vec3> trace;
        for (int frame = 0; frame < 300; ++frame) {
            world.Step(0.02f);
            for (NavMeshAgent* agent : agents) trace.push_back(agent->transform().position());
        }
        return trace;
    };
    // Compares 300 frames of three positions each, float for float, so a difference in a single
    // frame fails even if the walkers end up in the same places.
    EXPECT_EQ(play(), play());
}

}  // namespace
