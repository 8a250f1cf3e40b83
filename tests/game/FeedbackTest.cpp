// Sound gaps and the taps that ride on them, the vibration toggle, and the character choice.
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/feedback/CharacterSelect.h"
#include "game/feedback/SoundOnOff.h"
#include "game/feedback/VibrationOnOff.h"
#include "game/flow/SaveKeys.h"
#include "tests/game/GameTest.h"

namespace {

using SoundControlTest = GameTest;

// The open sound needs no frame to pass after creation. The collect in the same frame is lost
// because no time has gone by since that sound; 0.13 s later a collect plays.
TEST_F(SoundControlTest, RightAfterCreationTheOpenSoundPlaysAndACollectWaitsAFrame) {
    SoundControl& sound = MakeSound();
    sound.OpenPlay();
    sound.CollectPlay();
    EXPECT_EQ(sounds().played().size(), 1u);
    EXPECT_EQ(taps().requests().size(), 0u) << "the tap timer starts at 0.125, not above 0.15";
    world.Step(0.13f);
    sound.CollectPlay();
    // An ASSERT, because the next line reads the second entry and would run past the end if the
    // collect had been lost.
    ASSERT_EQ(sounds().played().size(), 2u);
    EXPECT_EQ(sounds().played()[1].clip, "collect");
}

TEST_F(SoundControlTest, SoundsCloserThanTheGapAreLostAndTapsNeedTheirOwnGap) {
    SoundControl& sound = MakeSound();
    // A quiet second takes the sound timer and the tap timer past their gaps, so the first collect
    // both plays and taps.
    world.Step(1.0f);
    // Two pick-ups 0.1 s apart: one sound, one tap.
    sound.CollectPlay();
    world.Step(0.1f);
    sound.CollectPlay();
    EXPECT_EQ(sounds().played().size(), 1u);
    EXPECT_EQ(taps().requests().size(), 1u);

    // After a quiet second, sounds 0.13 s apart all play; every other one taps.
    world.Step(1.0f);
    sounds().Clear();
    taps().Clear();
    // The sounds fall at 0, 0.13, 0.26 and 0.39 s. The first taps; the second is 0.13 s after that
    // tap, too soon; the third is 0.26 s after it and taps; the fourth is again only 0.13 s later.
    // That gives four sounds and two taps. Each wait is split over two frames, so the timers must
    // add up across frames.
    for (int i = 0; i < 4; ++i) {
        sound.SendPlay();
        world.Step(0.065f);
        world.Step(0.065f);
    }
    EXPECT_EQ(sounds().played().size(), 4u);
    EXPECT_EQ(taps().requests().size(), 2u);

    // An open sound 0.02 s after a tapping collect plays without a tap.
    world.Step(1.0f);
    sounds().Clear();
    taps().Clear();
    sound.CollectPlay();
    world.Step(0.02f);
    // The open sound's own gap is shorter than 0.02 s, so it plays, but the tap gap of 0.15 s
    // counts from the collect's tap and is still running.
    sound.OpenPlay();
    EXPECT_EQ(sounds().played().size(), 2u);
    EXPECT_EQ(taps().requests().size(), 1u);
}

TEST_F(SoundControlTest, SoundOffSilencesOneShotsAndTheirTapsButNotDirectTaps) {
    // Lower-case "on" silences the sound just as "Off" does: the saved text has to match "On"
    // exactly.
    for (const char* saved : {"Off", "on", ""}) {
        world.store().SetString(SaveKeys::SOUND_STATUS, saved);
        SoundControl& sound = MakeSound();
        // Without this wait a missing sound could be blamed on the gap, and the test would pass
        // even if the switch were ignored.
        world.Step(1.0f);
        sounds().Clear();
        taps().Clear();
        sound.CollectPlay();
        EXPECT_TRUE(sounds().played().empty()) << saved;
        EXPECT_TRUE(taps().requests().empty()) << saved;
        // A tap asked for directly depends on the vibration switch alone, so it goes through while
        // the sound is off.
        Vibration::VibrationFunc();
        EXPECT_EQ(taps().requests().size(), 1u) << saved;
    }
}

class VibrationToggleTest : public GameTest {
protected:
    // The toggle as the farm makes it: an image tinted grey by the scene.
    VibrationOnOff& MakeToggle(Image*& image) {
        VibrationOnOff* toggle = nullptr;
        // The lambda fills both pointers by reference, and Build must have run it by the time it
        // returns, since toggle is dereferenced right after.
        world.Build([&] {
            GameObject& object = world.CreateObject("VibrationToggle");
            image = &object.AddComponent<Image>();
            // Grey is neither the white of on nor the black of off, so a test can tell a toggle
            // that left the image alone from one that tinted it.
            image->color = {0.5f, 0.5f, 0.5f, 1.0f};
            toggle = &object.AddComponent<VibrationOnOff>();
        });
        return *toggle;
    }
};

TEST_F(VibrationToggleTest, APressFlipsTheSavedSwitchFromEachState) {
    const glm::vec4 white(1.0f), black(0, 0, 0, 1);
    const struct {
        const char* saved;  // null: absent
        const char* stored;
        bool on;
        glm::vec4 tint;
    } cases[] = {
        {nullptr, "Off", false, black},
        {"On", "Off", false, black},
        {"Off", "On", true, white},
        {"maybe", "On", true, white},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved ? c.saved : "absent");
        // The vibration status is static and outlives each World, so it is set back to on;
        // otherwise the off left by one case would carry into the next.
        Vibration::ChangeStatus(true);
        World run;  // each case on a store of its own
        if (c.saved) run.store().SetString(SaveKeys::VIBRATION_STATUS, c.saved);
        Image* image = nullptr;
        VibrationOnOff* toggle = nullptr;
        // Built by hand because MakeToggle works on the fixture's world, and this case needs its
        // own.
        run.Build([&] {
            GameObject& object = run.CreateObject("VibrationToggle");
            image = &object.AddComponent<Image>();
            toggle = &object.AddComponent<VibrationOnOff>();
        });
        // The press flips what the saved text means, not the text: an absent key counts as on and
        // becomes "Off", while "maybe" counts as off and becomes "On".
        toggle->VibrationStatusChange();
        EXPECT_EQ(run.store().GetString(SaveKeys::VIBRATION_STATUS), c.stored);
        EXPECT_EQ(Vibration::status(), c.on);
        EXPECT_EQ(image->color, c.tint);
    }
}

TEST_F(VibrationToggleTest, TheSavedSwitchTakesEffectWhenTheToggleIsMade) {
    Image* image = nullptr;
    MakeToggle(image);
    EXPECT_TRUE(Vibration::status()) << "absent: the switch and the scene's tint stay";
    EXPECT_EQ(image->color, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));

    world.store().SetString(SaveKeys::VIBRATION_STATUS, "maybe");
    // A second toggle is made because the saved text is applied at creation.
    MakeToggle(image);
    EXPECT_FALSE(Vibration::status()) << "an unexpected text reads as off";
    EXPECT_EQ(image->color, glm::vec4(0, 0, 0, 1));
    Vibration::VibrationFunc();
    EXPECT_TRUE(taps().requests().empty());
}

TEST_F(GameTest, ChoosingACharacterTapsSavesTheChoiceAndOpensTheNextScene) {
    CharacterSelect* select = nullptr;
    // Scenes are numbered in the order they are added: Loading 0, Choice 1, Farm 2. The indices
    // used below depend on this order.
    world.scenes().AddScene("Loading", [](World&) {});
    world.scenes().AddScene("Choice", [&select](World& w) {
        select = &w.CreateObject("CharacterSelect").AddComponent<CharacterSelect>();
    });
    world.scenes().AddScene("Farm", [](World& w) { w.CreateObject("Field"); });
    world.scenes().LoadScene(1);
    // The Choice scene must be built before the next line, since its builder is what sets select.
    Frames(1);
    select->SelectCharacter(2);
    EXPECT_EQ(taps().requests().size(), 1u);
    // The default of -1 keeps a missing key apart from a saved choice.
    EXPECT_EQ(world.store().GetInt(SaveKeys::CHARACTER, -1), 2);
    // The scene change takes effect in the following frame; the active scene then goes from 1 to
    // 2.
    Frames(1);
    EXPECT_EQ(world.scenes().activeSceneIndex(), 2);
}

// A one-shot plays only when more than its gap has passed since the last sound that played, and
// taps only when more than 0.15 s has passed since the last tap: at the limit it does not.
TEST_F(SoundControlTest, AOneShotNeedsMoreThanItsGapAndItsTapMoreThanATapsGap) {
    // At a gap of 0.13 s the sound plays, being past 0.125, but does not tap, being under 0.15; at
    // 0.16 s it does both. The rows at exactly 0.125, 0.15 and 0.01 fix the comparison as strictly
    // greater.
    const struct {
        float minTime;
        float gap;  // seconds since the last sound, which tapped
        bool plays;
        bool taps;
    } cases[] = {
        {0.125f, 0.0f, false, false}, {0.125f, 0.12f, false, false}, {0.125f, 0.125f, false, false},
        {0.125f, 0.13f, true, false}, {0.125f, 0.15f, true, false},  {0.125f, 0.16f, true, true},
        {0.01f, 0.01f, false, false}, {0.01f, 0.02f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.minTime << " after " << c.gap);
        SoundControl& sound = MakeSound();
        world.Step(1.0f);
        sounds().Clear();
        taps().Clear();
        // This first shot restarts both timers, and the two ASSERTs confirm that it played and
        // tapped; the measured gap would mean nothing otherwise.
        sound.PlayOneShot(sound.open, c.minTime);
        ASSERT_EQ(sounds().played().size(), 1u);
        ASSERT_EQ(taps().requests().size(), 1u);
        sounds().Clear();
        taps().Clear();
        // One single step, so the timers hold exactly the row's gap with no rounding from adding
        // up smaller steps.
        world.Step(c.gap);
        // A different clip from the first, which shows that the gap is shared by all clips of the
        // player and not kept for each.
        sound.PlayOneShot(sound.collect, c.minTime);
        EXPECT_EQ(sounds().played().size(), c.plays ? 1u : 0u);
        EXPECT_EQ(taps().requests().size(), c.taps ? 1u : 0u);
        // The cases share one world, so this case's player is switched off before the next one is
        // made.
        sound.gameObject().SetActive(false);
    }
}

}  // namespace

namespace {

TEST_F(GameTest, TheSoundToggleShowsTheSavedSwitchAndAPressFlipsItForTheSoundPlayerAtOnce) {
    const glm::vec4 white(1.0f), black(0, 0, 0, 1);
    const struct {
        const char* saved;  // null: absent
        glm::vec4 shown;    // at start
        const char* stored;
        glm::vec4 tint;  // after the press
    } cases[] = {
        {nullptr, white, "Off", black},  // first: the store is fresh
        {"On", white, "Off", black},
        {"Off", black, "On", white},
        {"maybe", black, "On", white},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved ? c.saved : "absent");
        // The cases share one store, so each row with a text overwrites what the press before it
        // saved. The absent row cannot do that and has to come first.
        if (c.saved) world.store().SetString(SaveKeys::SOUND_STATUS, c.saved);
        SoundControl& sound = MakeSound();
        Image* image = nullptr;
        SoundOnOff* toggle = nullptr;
        world.Build([&] {
            GameObject& object = world.CreateObject("SoundToggle");
            image = &object.AddComponent<Image>();
            toggle = &object.AddComponent<SoundOnOff>();
            // The toggle is linked to the sound player while the scene is being built, so that a
            // press can reach it.
            toggle->sound = sound;
        });
        // No frame has passed since the build, so the saved switch must already show in the tint.
        EXPECT_EQ(image->color, c.shown);
        toggle->SoundStatusChange();
        EXPECT_EQ(world.store().GetString(SaveKeys::SOUND_STATUS), c.stored);
        EXPECT_EQ(image->color, c.tint);
        world.Step(1.0f);
        sounds().Clear();
        // The same player is used before and after the press; whether it plays now shows that the
        // new switch reached it without its being made again.
        sound.CollectPlay();
        // White after the press means the sound is on, so the tint column also gives the expected
        // number of sounds.
        EXPECT_EQ(sounds().played().size(), c.tint == white ? 1u : 0u);
    }
}

}  // namespace
