// Guide steps: any collider walking into the current step's trigger hides that step, taps the
// phone and shows the next; after the last step the next scene of the build list loads. The
// first touch hides the hint.
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "game/guidance/GuideColliders.h"
#include "game/guidance/GuideControl.h"
#include "tests/game/GameTest.h"

namespace {

class GuideStepsTest : public GameTest {
protected:
    GuideStepsTest() {
        world.scenes().AddScene("Other", [](World&) {});
        world.scenes().AddScene("Guide", [this](World& w) { BuildGuide(w); });
        world.scenes().AddScene("Next", [](World& w) { w.CreateObject("NextScene"); });
        world.scenes().LoadScene("Guide");
        Frames(1);
    }

    // Three steps in a row along x, the first one on; a visitor (no tag) far away.
    void BuildGuide(World& w) {
        GuideControl& control = w.CreateObject("Guide").AddComponent<GuideControl>();
        hint = &w.CreateObject("Hint");
        control.arrow = *hint;
        for (int i = 0; i < 3; ++i) {
            GameObject& hand = w.CreateObject("Hand" + std::to_string(i));
            GameObject& coll = w.CreateObject("Step" + std::to_string(i));
            coll.transform().SetLocalPosition({10.0f * static_cast<float>(i + 1), 0, 0});
            Trigger(coll);
            coll.AddComponent<GuideColliders>();
            hand.SetActive(i == 0);
            coll.SetActive(i == 0);
            control.guideObjects.push_back({hand, coll});
        }
        visitor = &w.CreateObject("Visitor");
        visitor->transform().SetLocalPosition({0, 0, -30});
        visitor->AddComponent<BoxCollider>().SetSize({1, 1, 1});
    }

    void Walk(int step) {
        visitor->transform().SetLocalPosition({10.0f * static_cast<float>(step + 1), 0, 0.5f});
        Frames(1);
    }

    GameObject* hint = nullptr;
    GameObject* visitor = nullptr;
};

TEST_F(GuideStepsTest, EachStepTakenShowsOnlyTheNextAndTheLastLoadsTheNextScene) {
    GuideControl& control = *world.FindObjectOfType<GuideControl>();
    std::vector<GuideObjects> steps = control.guideObjects;
    // Which markers and triggers are on, step by step: "11 00 00 " is the first pair only.
    auto pairs = [&] {
        std::string on;
        for (const GuideObjects& step : steps)
            on += std::string(step.hand->activeSelf() ? "1" : "0") +
                  (step.coll->activeSelf() ? "1" : "0") + " ";
        return on;
    };
    EXPECT_EQ(pairs(), "11 00 00 ");

    Walk(1);  // a step that is not current has its trigger off: nothing happens
    EXPECT_EQ(pairs(), "11 00 00 ");
    EXPECT_TRUE(taps().requests().empty());

    Walk(0);
    EXPECT_EQ(pairs(), "00 11 00 ");
    EXPECT_EQ(control.guideObjects.size(), 2u);
    EXPECT_EQ(taps().requests().size(), 1u);
    Walk(1);
    EXPECT_EQ(pairs(), "00 00 11 ");
    EXPECT_EQ(world.scenes().activeSceneName(), "Guide");

    Walk(2);
    EXPECT_EQ(pairs(), "00 00 00 ");
    EXPECT_EQ(taps().requests().size(), 3u);
    EXPECT_TRUE(control.guideObjects.empty());
    Frames(1);
    EXPECT_EQ(world.scenes().activeSceneName(), "Next");
    EXPECT_NE(world.Find("NextScene"), nullptr);
}

TEST_F(GuideStepsTest, WithVibrationOffAStepIsTakenWithoutATap) {
    Vibration::ChangeStatus(false);
    Walk(0);
    EXPECT_EQ(world.FindObjectOfType<GuideControl>()->guideObjects.size(), 2u);
    EXPECT_TRUE(taps().requests().empty());
}

TEST_F(GuideStepsTest, TheFirstTouchHidesTheHintForGood) {
    Frames(5);
    EXPECT_TRUE(hint->activeSelf());
    Input::Of(world).SetPointer(true, {540, 960});
    Frames(1);
    EXPECT_FALSE(hint->activeSelf());
    Input::Of(world).SetPointer(false, {540, 960});
    Frames(3);
    EXPECT_FALSE(hint->activeSelf());
}

}  // namespace
