// The camera brain: which camera it shows, its fall-back to the player's camera, its blends on
// unscaled time, and where a following, looking camera stands and looks.
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"

namespace {

// Fifty frames make one second, which the frame counts of the blend tests rely on.
constexpr float FRAME = 0.02f;

class CameraBrainTest : public ::testing::Test {
protected:
    CameraBrainTest() { Log::SetConsole(false); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(FRAME);
    }

    // Position, priority and active state are set inside Build, so they are in place before the
    // camera wakes. A camera made inactive therefore never goes live by accident, and a test can
    // still set its other fields first.
    VirtualCamera& MakeCamera(const std::string& name, int priority, glm::vec3 at,
                              bool active = true) {
        VirtualCamera* camera = nullptr;
        world.Build([&] {
            GameObject& object = world.CreateObject(name);
            object.transform().SetLocalPosition(at);
            camera = &object.AddComponent<VirtualCamera>();
            camera->priority = priority;
            object.SetActive(active);
        });
        return *camera;
    }

    // Gives "none" when no camera is live, so a test can compare names without reading through a
    // null pointer.
    std::string Shown() {
        VirtualCamera* live = brain.live();
        return live ? live->gameObject().name : "none";
    }

    World world;
    // Must stay below the world, because members are initialised in the order of their declaration
    // and the brain is taken from the world.
    CameraBrain& brain = CameraBrain::Of(world);
};

TEST_F(CameraBrainTest, ShowsTheHighestLiveCameraAndFallsBackToThePlayersCamera) {
    MakeCamera("Player", 0, {0, 10, -10});
    VirtualCamera& tour = MakeCamera("Tour", 10, {5, 5, 5}, false);
    VirtualCamera& low = MakeCamera("Low", 5, {1, 1, 1}, false);
    Frames(1);
    EXPECT_EQ(Shown(), "Player");
    EXPECT_FALSE(brain.blending());  // the first camera is shown at once
    EXPECT_EQ(brain.view().position, glm::vec3(0, 10, -10));

    // Both cameras go live between the same two frames, the higher one last. Priority 10 beats 5,
    // and the player's 0 loses to both.
    low.gameObject().SetActive(true);
    tour.gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(Shown(), "Tour");

    tour.SetEnabled(false);  // a disabled camera is not live either
    Frames(1);
    EXPECT_EQ(Shown(), "Low");

    world.Destroy(low.gameObject());
    // A destroyed object lives until the end of its frame, so the second frame is the one certain
    // to run without it.
    Frames(2);
    EXPECT_EQ(Shown(), "Player");
}

TEST_F(CameraBrainTest, AmongEqualPrioritiesTheLatestToGoLiveIsShown) {
    VirtualCamera& first = MakeCamera("First", 10, {0, 0, 0});
    MakeCamera("Second", 10, {1, 0, 0});
    Frames(1);
    EXPECT_EQ(Shown(), "Second");

    // Off and on between two frames counts as going live anew. The brain sees "First" active in
    // both frames, so comparing states once a frame would miss the change.
    first.gameObject().SetActive(false);
    first.gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(Shown(), "First");
}

TEST_F(CameraBrainTest, WithNoLiveCameraTheViewStaysWhereItWas) {
    VirtualCamera& only = MakeCamera("Only", 10, {3, 4, 5});
    Frames(1);
    only.gameObject().SetActive(false);
    Frames(1);
    // The brain reports no live camera, yet its view keeps the last position it showed and does
    // not return to the origin.
    EXPECT_EQ(Shown(), "none");
    EXPECT_EQ(brain.view().position, glm::vec3(3, 4, 5));
}

TEST_F(CameraBrainTest, BlendsToTheNewCameraOverTheBlendTimeOfUnscaledTime) {
    brain.blendTime = 1.0f;
    MakeCamera("Player", 0, {0, 0, 0});
    Frames(1);
    // Made inactive, so that its field of view is set before the blend begins.
    VirtualCamera& tour = MakeCamera("Tour", 10, {10, 0, 0}, false);
    tour.fieldOfView = 60.0f;
    world.time().timeScale = 0.0f;  // a stopped game still blends
    tour.gameObject().SetActive(true);

    Frames(25);  // half way: eased in and out, so exactly the middle
    EXPECT_EQ(Shown(), "Tour");
    EXPECT_TRUE(brain.blending());
    // 25 frames of 0.02 s are 0.5 s of a 1 s blend, so x is halfway between 0 and 10. The field of
    // view blends along with it: 50 is the middle between the tour's 60 and the 40 the player's
    // camera starts with.
    EXPECT_NEAR(brain.view().position.x, 5.0f, 1e-3f);
    EXPECT_NEAR(brain.view().fieldOfView, 50.0f, 1e-3f);
    Frames(5);  // eased: past the middle, the view moves faster than a straight line would
    // At 30 frames, 0.6 s have passed and a straight line would stand at exactly 6.
    EXPECT_GT(brain.view().position.x, 6.0f);

    Frames(20);
    EXPECT_FALSE(brain.blending());
    // After 50 frames the full second is over, and the view must equal the camera's own values
    // exactly, with no rest of the blend left in it.
    EXPECT_EQ(brain.view().position, glm::vec3(10, 0, 0));
    EXPECT_EQ(brain.view().fieldOfView, 60.0f);
}

TEST_F(CameraBrainTest, ABlendBackStartsFromWhereTheViewIsMidBlend) {
    brain.blendTime = 1.0f;
    MakeCamera("Player", 0, {0, 0, 0});
    Frames(1);
    VirtualCamera& tour = MakeCamera("Tour", 10, {10, 0, 0});
    Frames(25);
    float reached = brain.view().position.x;
    tour.gameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(Shown(), "Player");
    EXPECT_LT(brain.view().position.x, reached);
    // The view has reached about 5. One frame is a fiftieth of the new blend, so even a straight
    // line back to 0 would cover only 0.1, and an eased start covers less. A blend begun from the
    // tour's own place would stand near 10 instead.
    EXPECT_GT(brain.view().position.x, reached - 0.1f);  // no jump back to the far end
    Frames(50);
    EXPECT_EQ(brain.view().position, glm::vec3(0, 0, 0));
}

TEST_F(CameraBrainTest, AFollowingCameraStandsAtItsTargetAndLooksAtItsLookTarget) {
    GameObject* player = nullptr;
    world.Build([&] { player = &world.CreateObject("Farmer"); });
    player->transform().SetLocalPosition({2, 0, 3});
    VirtualCamera& camera = MakeCamera("Player", 0, {0, 0, 0});
    // The target's position and the offset are added: (2, 0, 3) and (0, 10, -10) give (2, 10, -7).
    // The offset is not turned or scaled here, as the target has neither turn nor scale.
    camera.follow = *player;
    camera.followOffset = {0, 10, -10};
    camera.lookAt = *player;
    Frames(1);
    EXPECT_EQ(brain.view().position, glm::vec3(2, 10, -7));
    // A camera looks along its own +Z. From (2, 10, -7) to the target at (2, 0, 3) the direction
    // is (0, -10, 10), and a dot product of 1 means both directions agree. It says nothing about
    // roll, so the up direction is checked apart.
    glm::vec3 forward = brain.view().rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::dot(forward, glm::normalize(glm::vec3(0, -10, 10))), 1.0f, 1e-5f);
    glm::vec3 up = brain.view().rotation * glm::vec3(0, 1, 0);
    EXPECT_GT(up.y, 0.0f);

    player->transform().SetLocalPosition({4, 0, 3});  // the view follows from frame to frame
    Frames(1);
    EXPECT_EQ(brain.view().position, glm::vec3(4, 10, -7));

    // Without targets the camera's own transform counts again. It still stands at the origin where
    // it was made, so following has moved the view but not the camera's object.
    camera.follow = nullptr;
    camera.lookAt = nullptr;
    camera.transform().SetLocalRotation(glm::quat(glm::radians(glm::vec3(0, 90, 0))));
    Frames(1);
    EXPECT_EQ(brain.view().position, glm::vec3(0, 0, 0));
    EXPECT_EQ(brain.view().rotation, camera.transform().rotation());
}

TEST_F(CameraBrainTest, ACameraFollowingAWalkerShowsWhereTheWalkerIsThisFrame) {
    // The camera comes first, so the brain is made before the navigation.
    VirtualCamera& camera = MakeCamera("Follow", 0, {0, 0, 0});
    NavMeshAgent* walker = nullptr;
    world.Build([&] {
        world.CreateObject("Ground").AddComponent<NavMeshSurface>().size = {20.0f, 20.0f};
        GameObject& figure = world.CreateObject("Walker");
        figure.transform().SetLocalPosition({-5, 0, 0});
        walker = &figure.AddComponent<NavMeshAgent>();
    });
    camera.follow = walker->gameObject();
    camera.followOffset = {0, 10, -10};
    walker->SetDestination({5, 0, 0});
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        // Exact equality in every frame shows that the brain reads the walker after it has moved.
        // Read before, the view would lag behind by one frame's walk.
        ASSERT_EQ(brain.view().position, walker->transform().position() + camera.followOffset)
            << "frame " << i;
    }
    // Makes sure the walker has really left its start at -5; the loop above would also pass with
    // one that stands still.
    EXPECT_GT(walker->transform().position().x, -3.0f);
}

// Looking straight down, the view direction is parallel to the world's up, so their cross product
// is zero and normalising it would give NaN. The turn needs another way to choose its sideways
// axis.
TEST_F(CameraBrainTest, ACameraLookingStraightDownHasAUsableTurn) {
    GameObject* ground = nullptr;
    world.Build([&] { ground = &world.CreateObject("Ground"); });
    VirtualCamera& camera = MakeCamera("Top", 0, {0, 20, 0});
    camera.lookAt = *ground;
    Frames(1);
    glm::vec3 forward = brain.view().rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.y, -1.0f, 1e-5f);
    EXPECT_FALSE(glm::any(glm::isnan(forward)));
}

}  // namespace
