// What a player reads on the farm's screens, from the pixels: an open dialog covers what stands
// behind it and hides the joystick.
#include "WindowFixture.h"
#include "engine/store/SaveStore.h"
#include "frontend/ui/UiPainter.h"
#include "game/expansion/OfferDialog.h"

namespace {

// The dialog's cream panel, as the farm's builder paints it.
constexpr glm::vec3 PANEL{1.0f, 0.98f, 0.92f};
constexpr glm::vec2 PRESS{540.0f, 1600.0f};  // below the dialog, on the joystick's half

bool KnobWhite(glm::u8vec4 p) { return p.r > 235 && p.g > 235 && p.b > 235; }

}  // namespace

TEST_F(WindowFixture, AnOpenDialogsPanelIsOpaqueAndTheJoystickIsNotDrawn) {
    ASSERT_NO_FATAL_FAILURE(OpenOnTheFarm());
    if (!window) return;
    Frames(4);
    Mouse(SDL_MOUSEBUTTONDOWN, PRESS);
    Frames(2);
    ASSERT_GT(
        Share(Look("joystick-held"), PRESS - glm::vec2(20.0f), PRESS + glm::vec2(20.0f), KnobWhite),
        0.9f)
        << "the held joystick's knob shows while no dialog is open";

    GameObject* dialog = world.Find("HayUpgradeDialog");
    ASSERT_TRUE(dialog);
    OfferDialog::Show(world, Ref<GameObject>(*dialog), Ref<GameObject>(*world.Find("Player")));
    Frames(4);  // part-way open: already no joystick
    EXPECT_LT(Share(Look("dialog-opening"), PRESS - glm::vec2(20.0f), PRESS + glm::vec2(20.0f),
                    KnobWhite),
              0.1f);
    Frames(16);
    FramePixels frame = Look("dialog-open");
    // Beside the offer, at the panel's middle height, only the panel's own colour.
    auto panel = [](glm::u8vec4 p) { return Near(p, PANEL, 2); };
    EXPECT_EQ(Share(frame, {104.0f, 860.0f}, {128.0f, 940.0f}, panel), 1.0f);
    EXPECT_EQ(Share(frame, {952.0f, 860.0f}, {976.0f, 940.0f}, panel), 1.0f);
    EXPECT_LT(Share(frame, PRESS - glm::vec2(20.0f), PRESS + glm::vec2(20.0f), KnobWhite), 0.1f)
        << "the joystick is not drawn under an open dialog";
    Mouse(SDL_MOUSEBUTTONUP, PRESS);
    Frames(1);
}

TEST_F(WindowFixture, ADialogGrowsAsOnePanelRoundItsCentre) {
    ASSERT_NO_FATAL_FAILURE(OpenOnTheFarm());
    if (!window) return;
    GameObject* dialog = world.Find("HayUpgradeDialog");
    ASSERT_TRUE(dialog);
    OfferDialog::Show(world, Ref<GameObject>(*dialog), Ref<GameObject>(*world.Find("Player")));
    // Half-way through its growth the panel spans about half its width round the centre, and
    // no part of it stands outside that.
    Until([&] { return dialog->transform().localScale().x >= 0.5f; }, 1.0f);
    const float scale = dialog->transform().localScale().x;
    FramePixels frame = Look("dialog-half");
    auto cream = [](glm::u8vec4 p) { return Near(p, PANEL, 2); };
    const float halfWidth = 440.0f * scale;
    EXPECT_GT(Share(frame, {540.0f - halfWidth + 10.0f, 890.0f},
                    {540.0f - halfWidth + 30.0f, 910.0f}, cream),
              0.9f);
    EXPECT_EQ(Share(frame, {110.0f, 560.0f}, {540.0f - halfWidth - 30.0f, 1240.0f}, cream), 0.0f);
}

// Labels in the farm: full size near the camera, smaller as the view stands back, never below
// half, so the three lines over an upgrade pad stay apart from a tall phone's far view.
TEST(WorldLabels, ShrinkWithTheViewsDistanceDownToHalf) {
    const struct {
        float depth, scale;
    } cases[] = {{5.0f, 1.0f}, {20.0f, 1.0f}, {25.0f, 0.8f}, {40.0f, 0.5f}, {90.0f, 0.5f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(UiPainter::WorldTextScale(c.depth), c.scale) << c.depth << " m";
}
