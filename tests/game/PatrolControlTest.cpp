// Patrols: the walk to each waypoint in turn, the pause at each, a loop of one waypoint.
#include <gmock/gmock.h>

#include "engine/navigation/NavMeshSurface.h"
#include "game/feedback/PatrolControl.h"
#include "tests/game/GameTest.h"

namespace {

// The tests read two things that change at different moments: the waypoint index moves on in the
// frame of arrival, while the agent's destination follows only when the pause is over.
class PatrolControlTest : public GameTest {
protected:
    // A figure at the origin with a patrol along `waypoints`, on a 40 x 40 m ground.
    PatrolControl& MakePatrol(const std::vector<glm::vec3>& waypoints,
                              PatrolControl::DwellTime dwell) {
        PatrolControl* patrol = nullptr;
        world.Build([&] {
            world.CreateObject("Ground").AddComponent<NavMeshSurface>();
            GameObject& route = world.CreateObject("Route");
            PatrolPath& path = route.AddComponent<PatrolPath>();
            // Waypoints become children of the route in the order given, and the patrol follows
            // child order, so entry i of the list is waypoint i.
            for (glm::vec3 at : waypoints)
                world.CreateObject("Waypoint", &route.transform()).transform().SetLocalPosition(at);
            GameObject& figure = world.CreateObject("Worker");
            figure.AddComponent<NavMeshAgent>();
            patrol = &figure.AddComponent<PatrolControl>();
            patrol->speed = 4.0f;
            patrol->patrolPath = path;
            // Equal bounds fix the pause to one value, which the timing tests need; unequal bounds
            // allow only a range check.
            patrol->dwellTime = dwell;
        });
        return *patrol;
    }
    static NavMeshAgent& Agent(const PatrolControl& patrol) {
        return *patrol.GetComponent<NavMeshAgent>();
    }
    // Steps until the patrol reaches its current waypoint; the frames it took.
    int UntilArrival(PatrolControl& patrol) {
        // Arrival is seen as a change of the index. A path of one waypoint wraps from 0 to 0 and
        // shows no change, so its test steps a fixed time instead. The limit of 1000 frames keeps
        // a figure that never arrives from hanging the test.
        int index = patrol.currentWaypointIndex;
        int frames = 0;
        while (patrol.currentWaypointIndex == index && frames < 1000) {
            world.Step(FRAME);
            ++frames;
        }
        return frames;
    }
};

// The longest leg is the way back from the last waypoint to the first: 10 m, or 2.5 s at speed 4,
// well within the frame limit of UntilArrival.
const std::vector<glm::vec3> SQUARE = {{5, 0, 0}, {5, 0, 5}, {0, 0, 5}, {-5, 0, 0}};

TEST_F(PatrolControlTest, WithNoPauseTheFigureHeadsOnOneFrameAfterArriving) {
    PatrolControl& patrol = MakePatrol(SQUARE, {0.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(Agent(patrol).destination(), SQUARE[0]) << "waypoint 0 at once";
    EXPECT_EQ(Agent(patrol).speed, 4.0f);
    UntilArrival(patrol);
    EXPECT_EQ(patrol.currentWaypointIndex, 1);
    // Arrival counts from a short distance away, so the figure is near the waypoint here and not
    // exactly on it.
    EXPECT_LT(glm::length(Agent(patrol).transform().position() - SQUARE[0]), 1.1f);
    EXPECT_EQ(Agent(patrol).destination(), SQUARE[0]) << "the arrival frame keeps the old goal";
    Frames(1);
    EXPECT_EQ(Agent(patrol).destination(), SQUARE[1]);
}

TEST_F(PatrolControlTest, WithATwoSecondPauseTheFigureWaitsTwoSecondsAtEveryWaypoint) {
    PatrolControl& patrol = MakePatrol(SQUARE, {2.0f, 2.0f});
    for (int waypoint = 0; waypoint < 3; ++waypoint) {
        UntilArrival(patrol);
        EXPECT_EQ(patrol.waypointDwellTime, 2.0f);
        // These two waits bracket the pause: 1.96 s is still short of 2 s, and four more frames of
        // 0.02 s make 2.04 s.
        Seconds(1.96f);
        EXPECT_EQ(Agent(patrol).destination(), SQUARE[waypoint]) << "still pausing";
        EXPECT_LT(glm::length(Agent(patrol).transform().position() - SQUARE[waypoint]), 1.0f);
        Frames(4);
        EXPECT_EQ(Agent(patrol).destination(), SQUARE[waypoint + 1]) << "walking on";
    }
}

// The waypoint is about 6.7 m away, under two seconds of walking, so ten seconds leave ample time
// to show a figure that wanders off or keeps circling. The zero velocity shows that it truly
// rests.
TEST_F(PatrolControlTest, APathOfOneWaypointIsWalkedOnceAndTheFigureStaysThere) {
    PatrolControl& patrol = MakePatrol({{6, 0, -3}}, {0.0f, 0.0f});
    Seconds(10.0f);
    EXPECT_EQ(patrol.currentWaypointIndex, 0);
    EXPECT_LT(glm::length(Agent(patrol).transform().position() - glm::vec3(6, 0, -3)), 0.06f);
    EXPECT_EQ(Agent(patrol).velocity(), glm::vec3(0.0f));
}

TEST_F(PatrolControlTest, FourWaypointsAreWalkedInChildOrderRoundTheLoop) {
    PatrolControl& patrol = MakePatrol(SQUARE, {0.1f, 0.5f});
    std::vector<int> reached;
    std::vector<float> pauses;
    // Six arrivals on four waypoints take the walk past the end, so the wrap from 3 to 0 is
    // covered too.
    for (int i = 0; i < 6; ++i) {
        // The index is read before the walk, because on arrival it already names the next
        // waypoint.
        int walkingTo = patrol.currentWaypointIndex;
        UntilArrival(patrol);
        reached.push_back(walkingTo);
        pauses.push_back(patrol.waypointDwellTime);
        EXPECT_LT(glm::length(Agent(patrol).transform().position() - SQUARE[walkingTo]), 1.0f);
    }
    EXPECT_THAT(reached, testing::ElementsAre(0, 1, 2, 3, 0, 1));
    EXPECT_THAT(pauses, testing::Each(testing::AllOf(testing::Ge(0.1f), testing::Le(0.5f))));
}

TEST_F(PatrolControlTest, WithoutAPathTheFigureDoesNothing) {
    PatrolControl& patrol = MakePatrol(SQUARE, {0.0f, 0.0f});
    // The path is taken away after the build but before the first step, so the patrol never runs
    // with one.
    patrol.patrolPath = nullptr;
    Seconds(1.0f);
    EXPECT_FALSE(Agent(patrol).hasDestination());
    // Infinity plus any frame time is still infinity, so this shows that no arrival has reset the
    // timer, not that it stood still.
    EXPECT_EQ(patrol.timeSinceReachedWaypoint, std::numeric_limits<float>::infinity());
}

}  // namespace
