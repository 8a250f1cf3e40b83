// The mesh follows the blockers: what carves it, and the frame at which a blocker switched
// off, switched on, destroyed or moved changes the walks.
#include <gmock/gmock.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/navigation/NavigationFixture.h"

namespace {

using NavMeshFollowTest = NavigationFixture;

// A wall along x = 0 from the south edge to z = 6 leaves a way round only in the north.
const glm::vec3 WEST{-3.0f, 0.0f, -5.0f};
// Straight across, the two points are 6 apart. Round the bare end of a wall reaching z = 6 the way
// is at least 11.3 + 1 + 11.3, about 23.6, so 20 separates the two cases clearly; it is a lower
// bound, not the expected length.
const glm::vec3 EAST{3.0f, 0.0f, -5.0f};
constexpr float SHORT_WAY = 6.0f;
constexpr float LONG_WAY = 20.0f;

// With no path the result is -1, which fails both the check for the long way and the one for the
// short way.
float Way(Navigation& navigation) { return navigation.PathLength(WEST, EAST).value_or(-1.0f); }
// A point is on the mesh if its nearest mesh point is practically itself. The result is
// dereferenced without a check, so a mesh must have been built: call this only after a frame with
// an enabled surface.
bool OnMesh(Navigation& navigation, glm::vec3 point) {
    return glm::length(*navigation.NearestPoint(point) - point) < 0.01f;
}

TEST_F(NavMeshFollowTest, ABlockerTakenAwayOpensTheShortWayAtItsFrame) {
    struct Case {
        const char* how;
        void (*takeAway)(BoxCollider&);
        int framesLater;  // after the frame that follows the change
    };
    const Case cases[] = {
        {"switched off", [](BoxCollider& wall) { wall.SetEnabled(false); }, 0},
        {"object deactivated", [](BoxCollider& wall) { wall.gameObject().SetActive(false); }, 0},
        {"destroyed", [](BoxCollider& wall) { wall.world().Destroy(wall.gameObject()); }, 1},
        {"turned trigger", [](BoxCollider& wall) { wall.SetTrigger(true); }, 0},
    };
    for (const Case& c : cases) {
        BoxCollider& wall = Wall({-0.5f, -10.0f}, {0.5f, 6.0f}, c.how);
        // The destroyed case takes the object away during the test, after which the plain
        // reference to the wall may not be used. The Ref yields null then, and the clean-up below
        // skips the object instead of destroying it twice.
        Ref<GameObject> wallObject(wall.gameObject());
        NavMeshAgent& agent = Agent(WEST, c.how);
        agent.SetDestination(EAST);
        Frames(10);
        ASSERT_GT(Way(navigation()), LONG_WAY) << c.how;
        long before = navigation().meshChangedFrame();

        c.takeAway(wall);
        // Runs only for the destroyed case: its wall still closes the way in the first frame and
        // is gone from the mesh in the second. For the other cases the count is 0 and the change
        // must show in the very next frame.
        for (int late = 0; late < c.framesLater; ++late) {
            Frames(1);
            EXPECT_GT(Way(navigation()), LONG_WAY) << c.how;
            EXPECT_EQ(navigation().meshChangedFrame(), before) << c.how;
        }
        Frames(1);
        EXPECT_EQ(navigation().meshChangedFrame(), world.time().frameCount) << c.how;
        EXPECT_NEAR(Way(navigation()), SHORT_WAY, 0.1f) << c.how;
        EXPECT_LT(WalkUntilThere(agent), 2.5f) << c.how << ": the agent takes the short way";
        EXPECT_NEAR(glm::length(At(agent) - EAST), 0.0f, 0.06f) << c.how;
        world.Destroy(agent.gameObject());
        if (GameObject* left = wallObject.get()) world.Destroy(*left);
        Frames(1);
    }
}

TEST_F(NavMeshFollowTest, ABlockerSwitchedOnClosesTheShortWayAtOnceAndWalkersGoRound) {
    struct Case {
        const char* how;
        void (*open)(BoxCollider&);
        void (*close)(BoxCollider&);
    };
    const Case cases[] = {
        {"switched on", [](BoxCollider& wall) { wall.SetEnabled(false); },
         [](BoxCollider& wall) { wall.SetEnabled(true); }},
        {"trigger turned blocker", [](BoxCollider& wall) { wall.SetTrigger(true); },
         [](BoxCollider& wall) { wall.SetTrigger(false); }},
    };
    for (const Case& c : cases) {
        BoxCollider& wall = Wall({-0.5f, -10.0f}, {0.5f, 6.0f}, c.how);
        // The wall is opened before any frame has run with it, so the agent plans the short way
        // and sets off along it.
        c.open(wall);
        NavMeshAgent& agent = Agent(WEST, c.how);
        agent.SetDestination(EAST);
        Frames(5);
        EXPECT_NEAR(Way(navigation()), SHORT_WAY, 0.1f) << c.how;
        // The agent must not have reached the wall yet, or closing it would not force a new way
        // and the rest of the case would test nothing.
        ASSERT_LT(At(agent).x, -1.0f) << c.how << ": still west of the wall";

        c.close(wall);
        Frames(1);
        EXPECT_EQ(navigation().meshChangedFrame(), world.time().frameCount) << c.how;
        EXPECT_GT(Way(navigation()), LONG_WAY) << c.how;
        for (int frame = 0; frame < 1000 && agent.remainingDistance() > 0.0f; ++frame) {
            world.Step(FRAME);
            glm::vec3 at = At(agent);
            // Crossing x = 0 is allowed only north of the wall's end at z = 6. The half width of
            // 0.5 is the wall itself, without the margin the mesh keeps around it.
            EXPECT_FALSE(at.z < 6.0f && std::abs(at.x) < 0.5f)
                << c.how << ": through the wall at " << frame;
        }
        EXPECT_NEAR(glm::length(At(agent) - EAST), 0.0f, 0.06f) << c.how;
        world.Destroy(agent.gameObject());
        world.Destroy(wall.gameObject());
        Frames(1);
    }
}

TEST_F(NavMeshFollowTest, AMovedBlockerIsCutWhereItStandsAfterThePhysicsStep) {
    BoxCollider& box = Wall({-1.0f, -1.0f}, {1.0f, 1.0f});
    Frames(1);
    EXPECT_FALSE(OnMesh(navigation(), {0.0f, 0.0f, 0.0f}));
    box.transform().SetLocalPosition({5.0f, 0.0f, 5.0f});
    Frames(1);  // one physics step, then the navigation phase
    EXPECT_EQ(navigation().meshChangedFrame(), world.time().frameCount);
    EXPECT_TRUE(OnMesh(navigation(), {0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(OnMesh(navigation(), {5.0f, 0.0f, 5.0f}));
    // The frame of the last change is remembered, so that five frames with a resting box show
    // whether the mesh is needlessly cut again.
    long changed = navigation().meshChangedFrame();
    Frames(5);
    EXPECT_EQ(navigation().meshChangedFrame(), changed) << "a blocker at rest changes nothing";
}

TEST_F(NavMeshFollowTest, OnlyBlockingCollidersOfThingsThatStayPutCarveTheMesh) {
    struct Case {
        const char* what;
        glm::vec3 at;
        void (*make)(GameObject&);
        bool carves;
    };
    const Case cases[] = {
        {"box", {-5, 0, -5}, [](GameObject& o) { o.AddComponent<BoxCollider>(); }, true},
        {"sphere", {-5, 0, 5}, [](GameObject& o) { o.AddComponent<SphereCollider>(); }, true},
        {"trigger",
         {5, 0, -5},
         [](GameObject& o) { o.AddComponent<BoxCollider>().SetTrigger(true); },
         false},
        {"character",
         {5, 0, 5},
         [](GameObject& o) { o.AddComponent<CharacterController>(); },
         false},
        {"agent's box",
         {0, 0, 5},
         [](GameObject& o) {
             // The box is there before the agent is added, and still must not carve: an agent with
             // its own box in the mesh would stand in a hole it made itself.
             o.AddComponent<BoxCollider>();
             o.AddComponent<NavMeshAgent>();
         },
         false},
    };
    world.Build([&] {
        // The objects stand at least 5 apart, so the mesh at each one's place tells about that
        // object and not about a neighbour.
        for (const Case& c : cases) {
            GameObject& object = world.CreateObject(c.what);
            object.transform().SetLocalPosition(c.at);
            c.make(object);
        }
    });
    Frames(1);
    // Tests the mesh at the object's own centre: a carving blocker leaves a hole there, and for
    // the others the ground must be whole.
    for (const Case& c : cases) EXPECT_EQ(OnMesh(navigation(), c.at), !c.carves) << c.what;
}

TEST_F(NavMeshFollowTest, ATurnedBlockerIsCutAlongItsOwnAxes) {
    world.Build([&] {
        GameObject& wall = world.CreateObject("Turned");
        wall.transform().SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
        wall.AddComponent<BoxCollider>().SetSize({0.6f, 2.0f, 2.4f});
    });
    Frames(1);
    // The middle of the wall's short end, half its length of 2.4 from the centre: (0, 0, 1.2)
    // turned by 30 degrees is about (0.6, 0, 1.04).
    glm::vec3 along =
        glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)) * glm::vec3(0, 0, 1.2f);
    glm::vec3 mirrored(-along.x, 0.0f, along.z);
    EXPECT_FALSE(OnMesh(navigation(), along));
    EXPECT_FALSE(OnMesh(navigation(), -along));
    // The mirrored point is 1.04 sideways from the wall's long axis, beyond its half width of 0.3
    // plus the 0.4 margin, so it stays free. A cut along the world's axes round the turned wall
    // would reach 0.86 in x and 1.19 in z and swallow it.
    EXPECT_TRUE(OnMesh(navigation(), mirrored));
}

TEST_F(NavMeshFollowTest, WithoutAnEnabledSurfaceThereIsNoMeshAndAgentsStand) {
    NavMeshAgent& agent = Agent(WEST);
    agent.SetDestination(EAST);
    Frames(1);
    ASSERT_TRUE(navigation().hasMesh());
    // Nothing else in the scene changes, so the loss of the mesh in the next frame comes from the
    // surface alone.
    world.FindObjectOfType<NavMeshSurface>()->SetEnabled(false);
    Frames(1);
    EXPECT_FALSE(navigation().hasMesh());
    glm::vec3 standing = At(agent);
    Frames(20);
    EXPECT_EQ(At(agent), standing);
    world.FindObjectOfType<NavMeshSurface>()->SetEnabled(true);
    // The destination is not set again: the agent keeps it while there is no mesh and walks on
    // once the surface is back.
    WalkUntilThere(agent);
    EXPECT_NEAR(glm::length(At(agent) - EAST), 0.0f, 0.06f);
}

}  // namespace
