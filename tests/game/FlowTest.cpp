// The loading bar and its scene choice, and the player's character model.
#include "content/LoadingSceneBuilder.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Slider.h"
#include "game/flow/LoadingScene.h"
#include "game/flow/SaveKeys.h"
#include "game/player/PlayerAnimation.h"
#include "tests/game/GameTest.h"

namespace {

// Runs whole scenes frame by frame and checks what the player would see. The loading fixture
// registers its scenes in a fixed order, so index 0 is the loading scene, 1 the character choice
// and 2 the farm; a test queues scene 0, steps until another index is active, and the saved
// character decides which one that is. The animation fixture builds a player with three hidden
// models, runs one frame to let the component pick one, then reads back the active model and the
// "AS" number.
class LoadingSceneTest : public GameTest {
protected:
    LoadingSceneTest() {
        world.scenes().AddScene("Loading", [](World& w) { LoadingSceneBuilder::Build(w, 2); });
        world.scenes().AddScene("Choice", [](World& w) { w.CreateObject("Choice"); });
        world.scenes().AddScene("Farm", [](World& w) { w.CreateObject("Farm"); });
    }
    // Seconds until the loading scene hands over, or -1.
    float SecondsToLeave() {
        for (int frame = 1; frame < 1000; ++frame) {
            world.Step(FRAME);
            if (world.scenes().activeSceneIndex() != 0) return static_cast<float>(frame) * FRAME;
        }
        // Reached after 999 frames, 19.98 s; -1 then fails the caller's time check instead of
        // looping on.
        return -1.0f;
    }
};

TEST_F(LoadingSceneTest, WithoutARequestTheBarRestsAtHalfAndNothingLoads) {
    Slider* bar = nullptr;
    world.Build([&] {
        bar = &world.CreateObject("Bar").AddComponent<Slider>();
        world.CreateObject("Loading").AddComponent<LoadingScene>().slider = *bar;
    });
    Seconds(4.0f);
    EXPECT_NEAR(bar->value, 0.4f, 0.005f);
    // The bar rises by 0.1 per second, so 24 s would take it to 2.4 if it did not stop. One frame
    // adds 0.002, hence the upper bound just past one half.
    Seconds(20.0f);
    EXPECT_GE(bar->value, 0.5f);
    EXPECT_LT(bar->value, 0.5f + 0.002f);
    EXPECT_FALSE(world.scenes().loadPending());
}

TEST_F(LoadingSceneTest, AFirstRunGoesToTheCharacterChoiceAndALaterOneToTheFarm) {
    world.scenes().LoadScene(0);
    // The request comes at once: the bar follows progress from 1.5 s, and leaves past 0.95.
    float first = SecondsToLeave();
    EXPECT_EQ(world.scenes().activeSceneIndex(), 1);
    // The time fits a progress of one third per second: 0.95 is reached at 2.85 s, and the
    // tolerance covers the frames around the switch.
    EXPECT_NEAR(first, 2.88f, 0.05f);

    // Character 0 is a real choice, so a stored 0 must count as a later run, unlike a missing key.
    world.store().SetInt(SaveKeys::CHARACTER, 0);
    world.scenes().LoadScene(0);
    world.Step(FRAME);
    SecondsToLeave();
    EXPECT_EQ(world.scenes().activeSceneIndex(), 2);
}

TEST_F(LoadingSceneTest, BeforeProgressOvertakesItTheBarKeepsRisingByItself) {
    world.scenes().LoadScene(0);
    Seconds(1.0f);
    auto* bar = world.FindObjectOfType<Slider>();
    EXPECT_NEAR(bar->value, 0.1f, 0.005f);
    // Rising by itself the bar would show only 0.2 here.
    Seconds(1.0f);
    EXPECT_NEAR(bar->value, 2.0f / 3.0f, 0.01f) << "progress took over after 1.5 s";
}

class PlayerAnimationTest : public GameTest {
protected:
    PlayerAnimation& MakePlayer() {
        PlayerAnimation* animation = nullptr;
        world.Build([&] {
            GameObject& player = world.CreateObject("Player");
            animation = &player.AddComponent<PlayerAnimation>();
            for (int i = 0; i < 3; ++i) {
                GameObject& model = world.CreateObject("Character", &player.transform());
                model.AddComponent<Animator>();
                model.SetActive(false);
                animation->characters.emplace_back(model);
            }
            animation->charSelect = 1;
        });
        Frames(1);
        return *animation;
    }
    static int Shown(const PlayerAnimation& animation) {
        int shown = -1;
        for (std::size_t i = 0; i < animation.characters.size(); ++i)
            if (animation.characters[i]->activeSelf()) shown = static_cast<int>(i);
        return shown;
    }
};

TEST_F(PlayerAnimationTest, TheSavedCharacterIsShownAndAnOutOfRangeOneFallsBackWithAWarning) {
    // The absent case has to come first: the store lasts for the whole loop, so a number saved by
    // one case is still there for the next.
    const struct {
        int saved;  // -99: absent
        int shown;
        bool warned;
    } cases[] = {{-99, 1, false}, {2, 2, false}, {0, 0, false}, {3, 1, true}, {-1, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        Log::Capture capture;
        if (c.saved != -99) world.store().SetInt(SaveKeys::CHARACTER, c.saved);
        PlayerAnimation& animation = MakePlayer();
        EXPECT_EQ(Shown(animation), c.shown);
        EXPECT_TRUE(animation.anim == animation.characters[c.shown]->GetComponent<Animator>());
        EXPECT_EQ(capture.Matching("is not one of the 3 characters").size(), c.warned ? 1u : 0u);
    }
}

TEST_F(PlayerAnimationTest, CarryingAddsTwoToTheWalkingState) {
    PlayerAnimation& animation = MakePlayer();
    const struct {
        bool carry;
        const char* state;
        int as;
    } cases[] = {{false, "Idle", 0}, {false, "Walk", 1}, {true, "Idle", 2}, {true, "Walk", 3}};
    for (const auto& c : cases) {
        animation.carry = c.carry;
        animation.ChangeAnimations(c.state);
        EXPECT_EQ(animation.anim->GetInteger("AS"), c.as) << c.state << c.carry;
    }
    // The last case left carrying on and the state at Walk, so 3 must still stand.
    animation.ChangeAnimations("Run");
    EXPECT_EQ(animation.anim->GetInteger("AS"), 3) << "other texts change nothing";
}

}  // namespace
