// What the player's camera shows of the shipped farm: at the farm's start the player, the station
// at hand and the next area to open stand inside the picture; the wheel or a pinch moves the view
// closer or farther, within its limits, and the player stays in the picture.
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
// on a phone held upright: -1 to 1 across and up.
glm::vec2 OnScreen(World& world, glm::vec3 point) {
    const CameraView& view = CameraBrain::Of(world).view();
    const glm::vec3 forward = view.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 up = view.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::mat4 seen =
        glm::perspectiveLH_NO(glm::radians(view.fieldOfView), 9.0f / 16.0f, 0.3f, 250.0f) *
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
