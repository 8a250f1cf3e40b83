// The services test bench: its labels, its buttons and its loading bar, through the scene that
// `--scene services-test` opens.
#include <gmock/gmock.h>

#include "engine/core/SceneManager.h"
#include "engine/store/SaveStore.h"
#include "services/OrvaneSDKIronSourceManager.h"
#include "services/ServicesScene.h"
#include "services/testbench/SDKTest.h"
#include "services/testbench/SDKTestInitializer.h"
#include "tests/services/ServicesFixture.h"

namespace Orvane::SDK {
namespace {

using Json = nlohmann::ordered_json;

class TestBenchTest : public ServicesFixture {
protected:
    // The bench opened first, as `farm --scene services-test` does, until ads can be shown.
    SDKTest& OpenBench() {
        sceneBuilders[MEADOW] = [](World& world) { ServicesScene::BuildTestScene(world); };
        Load(MEADOW);
        EXPECT_TRUE(RunUntil(
            [] {
                auto* ads = OrvaneSDKIronSourceManager::Instance();
                return ads && ads->IsRewardedAvailable();
            },
            20));
        return *world().FindObjectOfType<SDKTest>();
    }
    std::vector<Json> Progression() {
        std::vector<Json> events;
        for (const auto& entry : Calls("productAnalytics", "AddProgressionEvent"))
            events.push_back(entry.args);
        return events;
    }
};

TEST_F(TestBenchTest, TheLabelsShowTheAdManagersStateEveryFrame) {
    world().store().SetInt("pre_int_timer", 1);
    SDKTest& bench = OpenBench();
    EXPECT_EQ(bench.isAutoInterstitialEnabledText->text, "AUTO INTERSTITIAL: True");
    EXPECT_EQ(bench.interstitialReadyText->text, "INTERSTITIAL READY: False")
        << "the interstitial is made at the first scene load after the start";
    EXPECT_EQ(bench.rewardedReadyText->text, "REWARDED AVAILABLE: True");

    bench.reloadSceneButton->Click();
    Step();
    SDKTest& reloaded = *world().FindObjectOfType<SDKTest>();
    EXPECT_EQ(world().FindObjectsOfType<OrvaneSDKIronSourceManager>().size(), 1u)
        << "a reload builds the services only once";
    RunFor(2);
    EXPECT_EQ(reloaded.interstitialReadyText->text, "INTERSTITIAL READY: True");

    // 59.996 s to go reads as 60.00.
    world().scenes().LoadScene(MEADOW);
    world().Step(0.004f);
    world().Step(0.0f);
    SDKTest& fresh = *world().FindObjectOfType<SDKTest>();
    EXPECT_FLOAT_EQ(OrvaneSDKIronSourceManager::Instance()->GetNextInterstitialTimer(), 59.996f);
    EXPECT_EQ(fresh.nextInterstitialTimerText->text, "INTERSTITIAL IN: 60.00s");
    RunFor(10);
    EXPECT_EQ(fresh.nextInterstitialTimerText->text, "INTERSTITIAL IN: 50.00s");
}

TEST_F(TestBenchTest, BeforeTheAdManagerExistsTheLabelsKeepTheirSceneTexts) {
    SDKTest* bench = nullptr;
    Build([&] {
        bench = &world().CreateObject("Bench").AddComponent<SDKTest>();
        Text& label = world().CreateObject("Timer").AddComponent<Text>();
        label.text = "INTERSTITIAL IN: --";
        bench->nextInterstitialTimerText = label;
    });
    RunFor(1);
    EXPECT_EQ(bench->nextInterstitialTimerText->text, "INTERSTITIAL IN: --");
}

TEST_F(TestBenchTest, TheButtonsSendTestLevelsAndAskForTestAds) {
    SDKTest& bench = OpenBench();
    bench.levelFailEventTestButton->Click();
    EXPECT_EQ(Progression(), (std::vector<Json>{{"Fail", "test_level_1"}}));
    EXPECT_TRUE(Calls("attribution", "TrackEvent").empty()) << "a failure is analytics only";

    bench.levelStartEventTestButton->Click();
    bench.levelCompleteEventTestButton->Click();
    EXPECT_EQ(Progression().size(), 3u);
    auto attribution = Calls("attribution", "TrackEvent");
    ASSERT_EQ(attribution.size(), 2u);
    EXPECT_EQ(attribution[0].args[0], "tklvst");
    EXPECT_EQ(attribution[1].args[0], "tklvco");

    bench.showRewardedButton->Click();
    RunFor(1);
    EXPECT_EQ(Calls("rewarded", "ShowAd").size(), 1u);
    auto shown = Calls("productAnalytics", "AddAdEvent");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().args, (Json{"Show", "RewardedVideo", "sandbox", "REWARDED", 0}));
}

// The interstitial button does not force the timer: with a ready interstitial it shows one only
// once the interval has run out, and reports it with the reason "INTERSTITIAL". The interstitial
// takes longer to load than the interval, and the pacing is held (its component switched off)
// once the timer has reached `heldAt`, so that the press, not the pacing, meets the ready ad.
TEST_F(TestBenchTest, TheInterstitialButtonShowsAReadyAdOnlyOnceTheIntervalHasRunOut) {
    world().store().SetInt("pre_int_timer", 1);
    config.adMediation.interstitial.loadLatency = 70;
    const struct {
        float heldAt;  // seconds left on the interval
        bool shown;
    } cases[] = {{10.0f, false}, {-5.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heldAt);
        OpenBench().reloadSceneButton->Click();
        Step();  // the interstitial is made at this load
        OrvaneSDKIronSourceManager& ads = *OrvaneSDKIronSourceManager::Instance();
        ASSERT_TRUE(RunUntil([&] { return ads.GetNextInterstitialTimer() <= c.heldAt; }, 80));
        ads.SetEnabled(false);
        ASSERT_TRUE(RunUntil([&] { return ads.IsInterstitialReady(); }, 80));
        EXPECT_EQ(world().FindObjectOfType<SDKTest>()->interstitialReadyText->text,
                  "INTERSTITIAL READY: True");

        world().FindObjectOfType<SDKTest>()->showInterstitialButton->Click();
        auto shows = Calls("interstitial", "ShowAd");
        EXPECT_EQ(shows.size(), c.shown ? 1u : 0u);
        Step();
        auto reports = Calls("productAnalytics", "AddAdEvent");
        ASSERT_FALSE(reports.empty());
        if (c.shown)
            EXPECT_EQ(reports.back().args,
                      (Json{"Show", "Interstitial", "sandbox", "INTERSTITIAL", 0}));
        else
            EXPECT_NE(reports.back().args[0], "Show");
        Restart();
    }
}

TEST_F(TestBenchTest, TheBarFillsInTwoSecondsThenOpensSceneOneOnce) {
    OpenBench();
    auto& loader = *world().FindObjectOfType<SDKTestInitializer>();
    Ref<Image> bar = loader.bar;
    EXPECT_EQ(bar->fillAmount, 0.0f);
    RunFor(1);
    EXPECT_EQ(bar->fillAmount, 0.0f) << "nothing before Load";

    world().Find("LoadButton")->GetComponent<Button>()->Click();
    RunFor(1);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.5f);
    loader.Load();  // while filling: changes nothing
    RunFor(0.75);
    EXPECT_EQ(sceneBuiltAt[CHOICE], -1);
    Step();
    EXPECT_TRUE(loader.loaded);
    Step();  // the character choice opens
    EXPECT_EQ(world().scenes().activeSceneIndex(), CHOICE);
    const double opened = sceneBuiltAt[CHOICE];
    RunFor(3);
    EXPECT_EQ(sceneBuiltAt[CHOICE], opened) << "requested exactly once";
}

}  // namespace
}  // namespace Orvane::SDK
