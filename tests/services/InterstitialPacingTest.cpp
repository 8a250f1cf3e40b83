// The automatic interstitials as a player lives them: the one-time wait of 120 s of counted play
// on a fresh install, then 60 s after every close, scene load or rewarded close; frames of the
// loading scene and the character choice do not count, and the wait is remembered once passed.
#include "engine/core/SceneManager.h"
#include "engine/store/SaveStore.h"
#include "services/OrvaneSDKIronSourceManager.h"
#include "services/ServicesScene.h"
#include "tests/services/ServicesFixture.h"

namespace Orvane::SDK {
namespace {

constexpr double PLAY_UNTIL_FIRST = 180.0;  // 120 s of the one-time wait, then the 60 s interval
constexpr double INTERVAL = 60.0;

// Tests start the game, let counted play pass and compare the journal's show times with the time a
// scene was built. The expected times rest on a frame of 0.25 s.
class PacingTest : public ServicesFixture {
protected:
    PacingTest() {
        // Set in the constructor because StartGame loads this scene at once. The callback passed
        // to the service objects is what opens the farm.
        sceneBuilders[LOADING] = [](World& world) {
            ServicesScene::BuildServiceObjects(world, [&world] { world.scenes().LoadScene(FARM); });
        };
    }

    // From the loading scene to the farm, which opens once the services have started.
    void StartGame() {
        Load(LOADING);
        // An ASSERT in a helper leaves only the helper, so a test goes on after a failed start.
        ASSERT_TRUE(RunUntil([this] { return sceneBuiltAt[FARM] >= 0; }, 30));
    }
    std::vector<double> ShowTimes() {
        std::vector<double> times;
        for (const Sdk::Journal::Entry& entry : Calls("interstitial", "ShowAd"))
            times.push_back(entry.time);
        return times;
    }
    // Plays until the n-th interstitial has been shown; its time.
    double PlayUntilShown(std::size_t n, double limit = 400) {
        // n counts from 1 over the shows in the journal, so the call returns at once if that show
        // has already happened.
        EXPECT_TRUE(RunUntil([&] { return ShowTimes().size() >= n; }, limit))
            << "interstitial " << n << " never showed";
        auto times = ShowTimes();
        // After a timeout the failure is already recorded; -1 avoids reading past the end of the
        // list.
        return times.size() >= n ? times[n - 1] : -1;
    }
    bool PreInterstitialPassed() { return world().store().GetInt("pre_int_timer") == 1; }
    // Dereferences the instance, so the manager must exist first; the tests call StartGame or
    // build the manager themselves.
    OrvaneSDKIronSourceManager& ads() { return *OrvaneSDKIronSourceManager::Instance(); }
};

// The frame whose time reaches `seconds` of counted play shows the ad; its time stamp is that
// of the frame's start, one frame earlier.
double ShownAfter(double seconds) { return seconds - ServicesFixture::FRAME; }

TEST_F(PacingTest, AFreshInstallWaits180SecondsThenEvery60SecondsAfterAClose) {
    StartGame();
    const double farmOpened = sceneBuiltAt[FARM];

    // Stops two frames short of 120 s; the next 0.5 s reaches it exactly.
    RunFor(119.5);
    EXPECT_FALSE(PreInterstitialPassed());
    // The interval stays at its full 60 s while the wait runs. The two therefore follow each other
    // and add up to 180 s.
    EXPECT_EQ(ads().GetNextInterstitialTimer(), 60.0f) << "the interval waits for the wait";
    RunFor(0.5);
    EXPECT_TRUE(PreInterstitialPassed()) << "the frame reaching 120 s ends the wait";

    const double first = PlayUntilShown(1);
    // 180 s less one frame of 0.25 s: the first ad is stamped 179.75 s after the farm was built.
    EXPECT_DOUBLE_EQ(first - farmOpened, ShownAfter(PLAY_UNTIL_FIRST));
    const double second = PlayUntilShown(2);
    const double openTime = config.adMediation.interstitial.openDuration;
    // The interval starts at the close, so the time the ad was open comes on top of the 59.75 s.
    EXPECT_DOUBLE_EQ(second - first, openTime + ShownAfter(INTERVAL));
    EXPECT_EQ(Calls("interstitial", "ShowAd")[0].args[0], nullptr) << "no placement name";
    EXPECT_TRUE(
        log.Contains("ORVANESDK Pre interstitial timer RC not found. Using default value: 120"));
    EXPECT_TRUE(log.Contains("ORVANESDK Interstitial Timer: 60"));
    // The last value before the timer runs out, one frame of 0.25 s.
    EXPECT_TRUE(log.Contains("ORVANESDK Interstitial Timer: 0.25"));
}

TEST_F(PacingTest, FramesOfTheCharacterChoiceDoNotCountAndTheWaitSurvivesASceneLoad) {
    StartGame();
    const double farmOpened = sceneBuiltAt[FARM];
    RunFor(50);
    Load(CHOICE);
    RunFor(30);  // 1 + 120 frames in the character choice
    Load(FARM);

    const double first = PlayUntilShown(1);
    // 121 frames of 0.25 s are 30.25 s, so the first ad is due at 179.75 + 30.25 = 210 s after the
    // farm was first built. The 50 s played before the choice still count.
    const double uncounted = 121 * FRAME;
    EXPECT_DOUBLE_EQ(first - farmOpened, ShownAfter(PLAY_UNTIL_FIRST) + uncounted);
}

TEST_F(PacingTest, TheWaitIsCountedAgainAfterAnEarlyRestartAndRememberedOncePassed) {
    StartGame();
    // Short of the 120 s, so nothing has been stored when the game restarts.
    RunFor(100);
    Restart();

    StartGame();
    EXPECT_DOUBLE_EQ(PlayUntilShown(1) - sceneBuiltAt[FARM], ShownAfter(PLAY_UNTIL_FIRST))
        << "100 s of an earlier run do not count";
    Restart();

    // Clears the lines of the earlier runs, so the check for a missing line speaks of this run
    // alone.
    log.Clear();
    StartGame();
    EXPECT_DOUBLE_EQ(PlayUntilShown(1) - sceneBuiltAt[FARM], ShownAfter(INTERVAL));
    EXPECT_FALSE(log.Contains("Pre interstitial timer")) << "the wait is not counted twice";
}

TEST_F(PacingTest, ASceneLoadAndARewardedCloseRestartTheInterval) {
    // Marks the one-time wait as passed before the game starts, which leaves only the 60 s
    // interval.
    world().store().SetInt("pre_int_timer", 1);
    StartGame();
    const double first = PlayUntilShown(1);
    // Lets the ad close and half of the next interval pass. Without a restart at the load, the
    // second ad would come about 30 s after it.
    RunFor(config.adMediation.interstitial.openDuration + 30);
    Load(MEADOW);
    const double afterLoad = PlayUntilShown(2);
    EXPECT_DOUBLE_EQ(afterLoad - sceneBuiltAt[MEADOW], ShownAfter(INTERVAL));
    EXPECT_GT(afterLoad - first, 90.0);

    RunFor(config.adMediation.interstitial.openDuration + 20);
    ads().ShowRewardedAd("Helper");
    auto rewarded = Calls("rewarded", "ShowAd");
    ASSERT_EQ(rewarded.size(), 1u);
    // The close is not read from the journal but worked out from the time of the show plus the
    // configured open time.
    const double rewardedClosed = rewarded[0].time + config.adMediation.rewarded.openDuration;
    EXPECT_DOUBLE_EQ(PlayUntilShown(3) - rewardedClosed, ShownAfter(INTERVAL));
}

TEST_F(PacingTest, BeforeInitializeNothingIsPacedOrCounted) {
    Load(FARM);
    // Adds the manager alone, without the service objects that start it. The 300 s that follow
    // would be enough for an ad if time were counted.
    Build([this] { world().CreateObject("Ads").AddComponent<OrvaneSDKIronSourceManager>(); });
    RunFor(300);
    EXPECT_FALSE(world().store().HasKey("pre_int_timer"));
    EXPECT_FALSE(log.Contains("Interstitial Timer"));
    EXPECT_FALSE(log.Contains("Pre interstitial timer"));
}

TEST_F(PacingTest, WithAdsOffNoInterstitialIsShownButRewardedAdsStillAre) {
    world().store().SetInt("pre_int_timer", 1);
    StartGame();
    RunFor(2);
    ads().ToggleAds(false);
    // Twice the interval, so an ad would have been due if ads were on.
    RunFor(120);
    EXPECT_TRUE(ShowTimes().empty());
    EXPECT_EQ(Calls("banner", "HideAd").size(), 1u);

    const float timerBefore = ads().GetNextInterstitialTimer();
    ads().ShowRewardedAd("Helper");
    EXPECT_EQ(Calls("rewarded", "ShowAd").size(), 1u);
    RunFor(config.adMediation.rewarded.openDuration);
    // The timer had been running with ads off. The full 60 s below therefore come from the
    // rewarded close and not from a timer standing still.
    EXPECT_LT(timerBefore, 60.0f);
    EXPECT_EQ(ads().GetNextInterstitialTimer(), 60.0f) << "the rewarded close restarted it";
    ads().ToggleAds(true);
    EXPECT_EQ(Calls("banner", "ShowAd").size(), 1u) << "shown again, not loaded again";
    EXPECT_EQ(Calls("banner", "LoadAd").size(), 1u);
}

TEST_F(PacingTest, AForcedShowIgnoresTheTimerAndAnUnavailableShowRunsItsCallbackAtOnce) {
    StartGame();
    RunFor(2);  // loaded
    int ended = 0;
    ads().ShowInterstitialAd("INTERSTITIAL", false, [&] { ++ended; });
    EXPECT_EQ(ended, 1) << "the timer has not run out: no show, the callback at once";
    EXPECT_TRUE(ShowTimes().empty());

    // Adds 10 where the first callback adds 1, so the final 11 shows that each ran exactly once.
    ads().ShowInterstitialAd("INTERSTITIAL", true, [&] { ended += 10; });
    EXPECT_EQ(ShowTimes().size(), 1u);
    EXPECT_EQ(ended, 1) << "the callback waits for the close";
    RunFor(config.adMediation.interstitial.openDuration);
    EXPECT_EQ(ended, 11);
    EXPECT_EQ(world().store().GetInt("TotalViewedInterstitialAds"), 1);
    EXPECT_EQ(world().store().GetString("TotalRevenue"), "0.012");
    EXPECT_TRUE(log.Contains("ORVANESDK Interstitial Ad Closed: sandbox"));
}

TEST_F(PacingTest, ACloseCallbackThatAsksForARewardedAdKeepsThatAdsCallback) {
    StartGame();
    RunFor(2);  // both loaded
    int hired = 0;
    // The rewarded ad is requested from inside the interstitial's close callback, while the
    // manager is still handling that close.
    ads().ShowInterstitialAd("INTERSTITIAL", true,
                             [&] { ads().ShowRewardedAd("Helper", [&] { ++hired; }); });
    RunFor(config.adMediation.interstitial.openDuration);
    ASSERT_EQ(Calls("rewarded", "ShowAd").size(), 1u) << "asked for at the interstitial's close";
    RunFor(config.adMediation.rewarded.openDuration + 1);
    EXPECT_EQ(hired, 1) << "the slot emptied after the close callback, not over the new one";
}

TEST_F(PacingTest, AnInterstitialWithoutRevenueCountsButAddsNone) {
    config.adMediation.interstitial.revenuePerImpression = std::nullopt;
    StartGame();
    RunFor(2);
    ads().ShowInterstitialAd("INTERSTITIAL", true);
    RunFor(config.adMediation.interstitial.openDuration);
    EXPECT_EQ(world().store().GetInt("TotalViewedInterstitialAds"), 1);
    // The key must be absent altogether; a stored "0" would fail too.
    EXPECT_FALSE(world().store().HasKey("TotalRevenue"));
}

}  // namespace
}  // namespace Orvane::SDK
