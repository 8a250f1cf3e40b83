// What the player's camera shows of the shipped farm: at the farm's start the player, the station
// at hand and the next area to open stand inside the picture, on a phone window, a tall phone and
// a wide desktop alike, each showing as much of the farm across its narrower side without making
// the farmer tiny, and a window dragged to a narrow strip keeps the farm well inside the view; the
// wheel or a pinch moves the view closer or farther, within its limits, and the player stays in the
// picture.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Input.h"
#include "game/view/FarmView.h"
#include "tests/scenarios/FarmRun.h"
#include "tests/support/TempFolder.h"

namespace {

// Where a point of the farm lands in the picture the brain's view makes, as the window draws it
// at the brain's aspect: -1 to 1 across and up.
glm::vec2 OnScreen(World& world, glm::vec3 point) {
    const CameraBrain& brain = CameraBrain::Of(world);
    const CameraView& view = brain.view();
    const glm::vec3 forward = view.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 up = view.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::mat4 seen =
        glm::perspectiveLH_NO(glm::radians(view.fieldOfView), brain.aspect, 0.3f, 250.0f) *
        glm::lookAtLH(view.position, view.position + forward, up);
    const glm::vec4 clip = seen * glm::vec4(point, 1.0f);
    return glm::vec2(clip) / clip.w;
}

bool Inside(glm::vec2 screen) { return std::abs(screen.x) < 0.95f && std::abs(screen.y) < 0.95f; }

glm::vec3 At(World& world, const char* name) {
    GameObject* object = world.Find(name);
    if (!object) throw std::runtime_error(std::string("no object ") + name);
    return object->transform().position();
}

class FarmViewScenario : public ::testing::Test {
protected:
    FarmViewScenario() : run(folder / "save.db") {
        // The bot chooses a farmer; then the player stands still.
        EXPECT_TRUE(run.PlayUntil([this] { return run.InFarm(); }, 20.0f));
        run.botPlays = false;
        Input::Of(*run.world).SetPointer(false, glm::vec2(0.0f));
        // The tour's opening view is over (3 s) and the blend back to the player's camera done.
        run.Play(4.5f);
    }
    FarmView& view() { return *run.world->FindObjectOfType<FarmView>(); }

    TempFolder folder;
    FarmRun run;
};

}  // namespace

TEST_F(FarmViewScenario, AtTheFarmsStartTheViewHoldsTheStationAtHandAndTheNextClosedArea) {
    World& world = *run.world;
    ASSERT_NE(CameraBrain::Of(world).live(), nullptr);
    EXPECT_EQ(CameraBrain::Of(world).live()->gameObject().name, "TourCam0");
    EXPECT_FALSE(CameraBrain::Of(world).blending());
    // Before anything opens, the hay field's free area is the station at hand, and the crate
    // barn's area, beside it, the next to open.
    for (const char* place : {"Player", "HayArea", "HayProducer", "MilkCrateArea"}) {
        const glm::vec2 screen = OnScreen(world, At(world, place));
        EXPECT_TRUE(Inside(screen)) << place << " at " << screen.x << ", " << screen.y;
    }
}

TEST_F(FarmViewScenario, EveryScreenShowsTheStartAsWideAcrossItsNarrowerSideWithTheFarmerInSight) {
    World& world = *run.world;
    const struct {
        const char* screen;
        float width, height;
    } SCREENS[] = {
        {"the phone window", 540, 960}, {"a tall phone", 1080, 2400}, {"a desktop", 1920, 1080}};
    float windowAcross = 0.0f;
    for (const auto& screen : SCREENS) {
        CameraBrain::Of(world).aspect = screen.width / screen.height;
        run.Play(4.0f);  // the view glides to its new framing
        for (const char* place : {"Player", "HayArea", "HayProducer", "MilkCrateArea"}) {
            const glm::vec2 at = OnScreen(world, At(world, place));
            EXPECT_TRUE(Inside(at))
                << screen.screen << ": " << place << " at " << at.x << ", " << at.y;
        }
        // The metres of farm the picture spans across at the player: no fewer than the phone
        // window's; and the farmer's height (1.8 m) as a share of the picture's narrower side: no
        // less than a twentieth, however far the view stands to frame the start.
        const glm::vec3 player = At(world, "Player");
        const glm::vec3 side{5.0f, 0.0f, 0.0f};
        const float across =
            2.0f * 10.0f / (OnScreen(world, player + side).x - OnScreen(world, player - side).x);
        const float farmer =
            (OnScreen(world, player + glm::vec3(0.0f, 1.8f, 0.0f)).y - OnScreen(world, player).y) *
            0.5f * screen.height / std::min(screen.width, screen.height);
        if (windowAcross == 0.0f) windowAcross = across;
        EXPECT_GT(across, windowAcross * 0.97f) << screen.screen << " shows less sideways";
        EXPECT_GT(farmer, 1.0f / 20.0f) << screen.screen << ": the farmer is tiny";
    }
}

TEST_F(FarmViewScenario, AWindowDraggedToANarrowStripKeepsTheFarmerAndTheFarmInView) {
    World& world = *run.world;
    CameraBrain::Of(world).aspect = 100.0f / 1000.0f;
    run.Play(4.0f);
    const glm::vec2 player = OnScreen(world, At(world, "Player"));
    EXPECT_TRUE(Inside(player)) << player.x << ", " << player.y;
    EXPECT_LT(view().distance(), 80.0f) << "the farm stays well inside the view's far end";
}

TEST_F(FarmViewScenario, TheWheelMovesTheViewCloserOrFartherWithinLimitsAndKeepsThePlayerInSight) {
    World& world = *run.world;
    const float framed = view().distance();
    const struct {
        float factor;  // one wheel step or pinch, far beyond the limit
        float share;   // the framed distance times the limit
    } CASES[] = {{100.0f, 1.6f}, {1e-4f, 0.6f}, {1.0f, 0.6f}};
    for (const auto& zoom : CASES) {
        Input::Of(world).Zoom(zoom.factor);
        run.Play(4.0f);
        EXPECT_NEAR(view().distance(), framed * zoom.share, framed * 0.02f) << zoom.factor;
        const glm::vec2 player = OnScreen(world, At(world, "Player"));
        EXPECT_TRUE(Inside(player)) << zoom.factor << ": " << player.x << ", " << player.y;
    }
}
