// The offer dialog's own state: open from the frame its growth brings it to full size until the
// frame it starts to shrink, as a player sees it, and never open when hidden while still growing;
// its panel is modal (no joystick drawn over it) in every frame it shows at any size.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "game/expansion/OfferDialog.h"

namespace {

constexpr float FRAME = 0.02f;

class OfferDialogTest : public ::testing::Test {
protected:
    OfferDialogTest() {
        Log::SetConsole(false);
        world.Build([this] {
            GameObject& window = world.CreateObject("Dialog");
            window.transform().SetLocalScale(glm::vec3(0.0f));
            dialog = &window.AddComponent<OfferDialog>();
            GameObject& backing = world.CreateObject("Panel");
            backing.transform().SetParent(&window.transform());
            panel = &backing.AddComponent<Image>();
            dialog->panel = *panel;
        });
    }
    float Size() const { return dialog->transform().localScale().x; }
    void Show() { OfferDialog::Show(world, dialog->gameObject(), nullptr); }
    void Hide() { OfferDialog::Hide(world, dialog->gameObject(), nullptr); }
    // Steps `frames` frames and checks after each that the state matches the size shown.
    int OpenFrames(int frames) {
        int open = 0;
        for (int i = 0; i < frames; ++i) {
            world.Step(FRAME);
            EXPECT_EQ(dialog->IsOpen(), Size() > OfferDialog::FULL_SIZE) << "frame " << i;
            EXPECT_EQ(dialog->IsShown(), Size() > 0.0f) << "frame " << i;
            EXPECT_EQ(panel->modal, dialog->IsShown()) << "frame " << i;
            open += dialog->IsOpen() ? 1 : 0;
        }
        return open;
    }

    World world;
    OfferDialog* dialog = nullptr;
    Image* panel = nullptr;
};

TEST_F(OfferDialogTest, ItIsOpenFromFullSizeUntilItStartsToShrink) {
    world.Step(FRAME);
    EXPECT_FALSE(dialog->IsOpen()) << "built hidden";
    EXPECT_FALSE(panel->modal);
    Show();
    const int frames = static_cast<int>(OfferDialog::SCALE_SECONDS / FRAME) + 2;
    const int open = OpenFrames(frames);
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_GT(open, 0);
    EXPECT_LT(open, frames) << "not while it grows";

    Hide();
    EXPECT_TRUE(dialog->IsOpen()) << "still at full size until the shrinking moves it";
    world.Step(FRAME);
    EXPECT_LT(Size(), 1.0f);
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_EQ(OpenFrames(frames), 0);
    EXPECT_EQ(Size(), 0.0f);
    EXPECT_FALSE(panel->modal) << "shrunk away, the joystick shows again";
}

TEST_F(OfferDialogTest, HiddenWhileGrowingItNeverOpens) {
    Show();
    EXPECT_EQ(OpenFrames(4), 0);
    Hide();
    EXPECT_EQ(OpenFrames(30), 0);
    EXPECT_EQ(Size(), 0.0f);
}

}  // namespace
