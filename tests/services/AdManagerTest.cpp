// The ad manager's start-up, its rewarded ads and banner, and the calls that reach an ad
// object before it exists, as the ad-mediation service, the saved state and the log see them.
#include <gmock/gmock.h>

#include <regex>
#include <stdexcept>

#include "engine/store/SaveStore.h"
#include "services/OrvaneSDKIronSourceManager.h"
#include "tests/services/ServicesFixture.h"

namespace Orvane::SDK {
namespace {

using ::testing::ElementsAre;

// Drives the ad manager through its start, rewarded shows, banner and pause against sandbox
// services, then reads the recorded service calls, the saved state and the log. Sandbox behaviour
// goes into config and the manager's own settings into configure, both before the manager is
// built. A test then builds the manager, alone or already started in the farm, and runs simulated
// time for as long as a start, load or show needs before it looks. The banner cases reuse the same
// fixture with a table of settings.
class AdManagerTest : public ServicesFixture {
protected:
    // The ad manager (and, unless told not to, the lifetime-value collector) on their own.
    OrvaneSDKIronSourceManager& MakeAds(bool withCollector = true) {
        // An empty configure leaves the manager's settings alone. A test that wants others must
        // fill it before this call, because this is where it is handed over.
        return BuildAdManager(configure, withCollector);
    }
    // In the farm, started, with the rewarded ad loaded.
    OrvaneSDKIronSourceManager& StartedInFarm(bool withCollector = true) {
        // The farm is loaded before the manager exists, so the manager misses this scene load. The
        // interstitial is made at a scene load and is therefore not there until a test loads
        // another scene.
        Load(FARM);
        OrvaneSDKIronSourceManager& ads = MakeAds(withCollector);
        ads.Initialize(true);
        // Two seconds cover the start (about half a second) and the rewarded ad's first load
        // (about one second).
        RunFor(2);
        return ads;
    }
    // Flattens each analytics ad report to "action type placement", in the order sent and for all
    // ad formats together. The argument at index 2 is left out, so a change there goes unnoticed
    // by these tests. An empty placement leaves a trailing space, as in "Loaded Banner ".
    std::vector<std::string> AdEvents() {
        std::vector<std::string> events;
        for (const auto& entry : Calls("productAnalytics", "AddAdEvent"))
            events.push_back(entry.args[0].get<std::string>() + " " +
                             entry.args[1].get<std::string>() + " " +
                             entry.args[3].get<std::string>());
        return events;
    }

    // Empty by default. Read by MakeAds, so setting it after the manager is built has no effect on
    // that manager.
    std::function<void(OrvaneSDKIronSourceManager&)> configure;
};

TEST_F(AdManagerTest, CreationMakesTheUserIdOnceAndStartsAdQualityWithIt) {
    MakeAds();
    const std::string userId = world().store().GetString("UserID");
    // regex_match has to cover the whole text, so the id is exactly 64 lowercase hexadecimal
    // digits; an empty or longer id fails.
    EXPECT_TRUE(std::regex_match(userId, std::regex("[0-9a-f]{64}"))) << userId;
    auto adQuality = Calls("adQuality", "Initialize");
    // An ASSERT, because the next line indexes the list and must not run when the call is missing.
    ASSERT_EQ(adQuality.size(), 1u);
    EXPECT_EQ(adQuality[0].args, (nlohmann::ordered_json{"app-key-android", userId}));
    RunFor(1);
    EXPECT_TRUE(log.Contains("ORVANESDK AdQuality SDK initialized successfully"));

    // The saved state outlives the restart, so the second manager has to find the stored id and
    // not make a new one. userId is a copy of the text from the first run, which keeps the
    // comparison meaningful.
    Restart();
    OrvaneSDKIronSourceManager& ads = MakeAds();
    ads.Initialize(false);
    EXPECT_EQ(world().store().GetString("UserID"), userId) << "never changes on the install";
    EXPECT_EQ(Calls("adMediation", "Init")[0].args[1], userId);
}

TEST_F(AdManagerTest, ALaterCopyDestroysItselfAndTheFirstKeepsServing) {
    OrvaneSDKIronSourceManager& first = MakeAds();
    OrvaneSDKIronSourceManager& copy = MakeAds();
    // The reference is taken while the copy still lives. After the step only copyObject may be
    // asked about it, since copy then refers to a destroyed component.
    Ref<GameObject> copyObject(copy.gameObject());
    Step();
    EXPECT_EQ(OrvaneSDKIronSourceManager::Instance(), &first);
    EXPECT_FALSE(copyObject);
    EXPECT_EQ(Calls("adQuality", "Initialize").size(), 1u) << "the copy starts nothing";
}

TEST_F(AdManagerTest, InitializeSendsNetworkTrackingMetadataConsentThenTheStart) {
    // Set ahead of MakeAds so that the flag is in place when Initialize builds its metadata. The
    // service receives it as the text "true", not as a boolean.
    configure = [](OrvaneSDKIronSourceManager& ads) { ads.isDirectedForChildren = true; };
    MakeAds().Initialize(false);
    std::vector<std::string> calls;
    // Keeps each call to the mediation service whatever its name, so an extra or repeated call
    // breaks the exact list below and not only a wrong order.
    for (const auto& entry : journal().entries())
        if (entry.service == "adMediation") calls.push_back(entry.call + " " + entry.args.dump());
    EXPECT_THAT(
        calls,
        ElementsAre("SetTrackNetworkState [true]", "SetMetaData [\"is_child_directed\",\"true\"]",
                    "SetConsent [false]",
                    "Init [\"app-key-android\",\"" + world().store().GetString("UserID") + "\"]"));
    // The texts are compared as logged, and their spelling of booleans differs: "True" for
    // tracking and children, "false" for consent. The two event lines come before the start, so
    // the handlers are in place when the service answers.
    EXPECT_TRUE(
        InOrder(LogTexts(),
                {"ORVANESDK Tracking network state: True", "ORVANESDK Directed for children: True",
                 "ORVANESDK IronSource consent set to false", "ORVANESDK IronSource events handled",
                 "ORVANESDK Scene loaded for ads event handled",
                 "ORVANESDK Android app key: app-key-android",
                 "ORVANESDK Initiating ironSource SDK with appKey: app-key-android"}));
}

TEST_F(AdManagerTest, AFailedStartLeavesTheManagerWithoutBannerAndRewarded) {
    // With Callback the failure arrives as a notification and Initialize returns normally, unlike
    // Throw in the next test.
    config.adMediation.initFailure = Sdk::InitFailure::Callback;
    OrvaneSDKIronSourceManager& ads = StartedInFarm();
    EXPECT_TRUE(log.Contains("ORVANESDK IronSource initialization failed: 1010 - "));
    EXPECT_TRUE(Calls("adMediation", "CreateBannerAd").empty());
    EXPECT_TRUE(Calls("adMediation", "CreateRewardedAd").empty());
    EXPECT_FALSE(ads.IsRewardedAvailable());
}

TEST_F(AdManagerTest, AStartRetriedAfterAFailureHearsItsNotificationsOnce) {
    config.adMediation.initFailure = Sdk::InitFailure::Throw;
    Load(FARM);
    OrvaneSDKIronSourceManager& ads = MakeAds();
    // Both attempts throw out of Initialize, yet the manager already listens for scene loads by
    // then. The second attempt must not add a second listener: one scene load would then make two
    // interstitials and log the line twice.
    EXPECT_THROW(ads.Initialize(true), std::exception);
    EXPECT_THROW(ads.Initialize(true), std::exception);
    Load(MEADOW);
    EXPECT_EQ(Calls("adMediation", "CreateInterstitialAd").size(), 1u);
    EXPECT_EQ(CountLines("ORVANESDK IronSource ads initialized for scene index: 3"), 1);
}

// Calls that come before their ad object exists: false or nothing, one warning each; the
// banner's switch warns on every call.
TEST_F(AdManagerTest, CallsBeforeTheAdObjectsExistAnswerFalseAndWarnOnceEach) {
    // Loaded before the manager is built, and Initialize is not called, so none of the three ad
    // objects exists during the loop.
    Load(FARM);
    OrvaneSDKIronSourceManager& ads = MakeAds();
    int rewarded = 0;
    // Five rounds tell a warning given once (count 1) from one given on each call (count 5).
    // Asking for availability and asking for a show have separate warnings, so each is expected
    // once.
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(ads.IsInterstitialReady());
        EXPECT_FALSE(ads.IsRewardedAvailable());
        ads.ShowRewardedAd("Helper", [&] { ++rewarded; });
        ads.ToggleBanner(true);
    }
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(CountLines("ORVANESDK Interstitial ads not initialized. No interstitial is ready."),
              1);
    EXPECT_EQ(CountLines("ORVANESDK Rewarded ads not initialized. No rewarded ad is available."),
              1);
    EXPECT_EQ(CountLines("ORVANESDK Rewarded ads not initialized. Rewarded ads will not be shown."),
              1);
    EXPECT_EQ(CountLines("ORVANESDK Banner ads not initialized. Banner ads will not be toggled."),
              5);
    for (const Log::Line& line : log.Matching("not initialized"))
        EXPECT_EQ(line.level, Log::Level::Warning);
}

TEST_F(AdManagerTest, ARewardRunsTheCallbackOnceThenCountsRevenueAndReports) {
    // With this value saved as 1 the interstitial timer is expected to run down below. The test of
    // a close without a reward leaves it unset and reads a full 60.
    world().store().SetInt("pre_int_timer", 1);
    OrvaneSDKIronSourceManager& ads = StartedInFarm();
    std::vector<std::string> order;
    // The callback notes the saved count at the moment it runs: 0 shows that it comes before the
    // ad is counted, while the check after the run finds 1.
    ads.ShowRewardedAd("HayUpgrade", [&] {
        order.push_back("callback with " +
                        std::to_string(world().store().GetInt("TotalViewedRewardedAds")));
    });
    RunFor(config.adMediation.rewarded.openDuration + 1);

    EXPECT_THAT(order, ElementsAre("callback with 0")) << "before the count";
    EXPECT_EQ(world().store().GetInt("TotalViewedRewardedAds"), 1);
    EXPECT_EQ(world().store().GetString("TotalRevenue"), "0.025");
    EXPECT_THAT(AdEvents(), ::testing::Contains("RewardReceived RewardedVideo HayUpgrade"));
    // Restarted by the close; the close's own frame and one more second ran it down.
    EXPECT_EQ(ads.GetNextInterstitialTimer(), 60.0f - 1.0f - FRAME);
    EXPECT_EQ(Calls("rewarded", "LoadAd").size(), 2u) << "the next one is loaded";

    // A second show follows to prove that the rewarded callback was given up after its run; had it
    // stayed and run again, order would hold two entries.
    ads.ShowInterstitialAd("INTERSTITIAL", true);  // empties the slot with its own (none)
    RunFor(config.adMediation.interstitial.openDuration + 1);
    EXPECT_EQ(order.size(), 1u);
}

TEST_F(AdManagerTest, ARewardedCloseWithoutRewardRunsNothing) {
    // The ad still opens and closes but grants nothing, which separates what hangs on the reward
    // (callback, count, report) from what hangs on the close (the next load).
    config.adMediation.rewarded.grantsReward = false;
    OrvaneSDKIronSourceManager& ads = StartedInFarm();
    int rewarded = 0;
    ads.ShowRewardedAd("Helper", [&] { ++rewarded; });
    RunFor(config.adMediation.rewarded.openDuration);
    EXPECT_EQ(rewarded, 0);
    // HasKey is stricter than reading 0: the counter must not have been written at all.
    EXPECT_FALSE(world().store().HasKey("TotalViewedRewardedAds"));
    EXPECT_EQ(ads.GetNextInterstitialTimer(), 60.0f);
    EXPECT_EQ(Calls("rewarded", "LoadAd").size(), 2u);
    EXPECT_THAT(AdEvents(),
                ::testing::Not(::testing::Contains(::testing::HasSubstr("RewardReceived"))));
}

TEST_F(AdManagerTest, NoRewardedAdShowsInTheLoadingSceneOrTheCharacterChoice) {
    StartedInFarm();
    OrvaneSDKIronSourceManager& ads = *OrvaneSDKIronSourceManager::Instance();
    // The rewarded ad was already loaded in the farm, so the refusal here comes from the scene and
    // not from a missing ad.
    for (int scene : {LOADING, CHOICE}) {
        Load(scene);
        int rewarded = 0;
        EXPECT_FALSE(ads.IsRewardedAvailable());
        ads.ShowRewardedAd("Helper", [&] { ++rewarded; });
        RunFor(20);
        EXPECT_EQ(rewarded, 0);
    }
    EXPECT_TRUE(Calls("rewarded", "ShowAd").empty());
}

TEST_F(AdManagerTest, WithoutACollectorTheWatchedAdIsNotCountedWithOneWarning) {
    OrvaneSDKIronSourceManager& ads = StartedInFarm(false);
    int rewarded = 0;
    ads.ShowRewardedAd("Helper", [&] { ++rewarded; });
    RunFor(config.adMediation.rewarded.openDuration);
    EXPECT_EQ(rewarded, 1);
    // One warning so far, for the rewarded ad. The interstitial further down adds its own, which
    // makes the total of 2.
    EXPECT_EQ(CountLines("ORVANESDK No lifetime value collector"), 1);
    EXPECT_THAT(AdEvents(), ::testing::Contains("RewardReceived RewardedVideo Helper"));

    Load(MEADOW);  // the interstitial is made at this load
    RunFor(2);
    int closed = 0;
    ads.ShowInterstitialAd("INTERSTITIAL", true, [&] { ++closed; });
    RunFor(config.adMediation.interstitial.openDuration);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(CountLines("ORVANESDK No lifetime value collector"), 2);
    // The totals are the collector's to write, so without it the keys stay absent, while callbacks
    // and analytics reports go on as usual.
    EXPECT_FALSE(world().store().HasKey("TotalRevenue"));
    EXPECT_FALSE(world().store().HasKey("TotalViewedRewardedAds"));
    EXPECT_FALSE(world().store().HasKey("TotalViewedInterstitialAds"));
}

TEST_F(AdManagerTest, AFailingRewardCallbackIsLoggedAndTheRewardStillCounts) {
    OrvaneSDKIronSourceManager& ads = StartedInFarm();
    // The exception's own text has to end up in the log line, and the failure must not stop the
    // counting that follows the callback.
    ads.ShowRewardedAd("Helper", [] { throw std::runtime_error("no worker to hire"); });
    RunFor(config.adMediation.rewarded.openDuration);
    EXPECT_TRUE(log.Contains("ORVANESDK The callback of a watched ad failed: no worker to hire"));
    EXPECT_EQ(world().store().GetInt("TotalViewedRewardedAds"), 1);
}

TEST_F(AdManagerTest, ARewardCallbackThrowingANonExceptionIsLoggedAndPlayGoesOn) {
    OrvaneSDKIronSourceManager& ads = StartedInFarm();
    // An int is not derived from std::exception, so a handler for that type alone would let it
    // escape into the frame loop. There is no text to quote either, hence "unknown failure".
    ads.ShowRewardedAd("Helper", [] { throw 3; });
    EXPECT_NO_THROW(RunFor(config.adMediation.rewarded.openDuration));
    EXPECT_TRUE(log.Contains("ORVANESDK The callback of a watched ad failed: unknown failure"));
    EXPECT_EQ(world().store().GetInt("TotalViewedRewardedAds"), 1);
}

// One banner setup: the change made to the manager (a null function for none), the log line it
// must give, and the size asked of the service. The name becomes the end of the test's name, so it
// must be unique and made of letters and digits.
struct BannerCase {
    const char* name;
    std::function<void(OrvaneSDKIronSourceManager&)> configure;
    const char* line;
    nlohmann::ordered_json size;  // of the banner made, or null for none
};

class BannerTest : public AdManagerTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerTest, TheBannerIsSetUpAtTheBottomCentreWhenTheStartSucceeds) {
    configure = GetParam().configure;
    StartedInFarm();
    EXPECT_TRUE(log.Contains(GetParam().line));
    auto made = Calls("adMediation", "CreateBannerAd");
    // A case with a null size expects no banner object, so the checks on its arguments, load and
    // reports are skipped.
    if (GetParam().size.is_null()) {
        EXPECT_TRUE(made.empty());
        return;
    }
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].args, (nlohmann::ordered_json{"banner-unit", GetParam().size, "BottomCenter",
                                                    nullptr, true, false}));
    EXPECT_EQ(Calls("banner", "LoadAd").size(), 1u);
    // AdEvents takes in all formats, yet only the banner's two reports are expected: a loaded
    // rewarded ad is not reported, and no interstitial has been made yet.
    EXPECT_THAT(AdEvents(), ElementsAre("Loaded Banner ", "Show Banner "))
        << "before any show the placement is empty";
}

// Standard and Custom both ask for 320 by 50 and differ only in the "standard" flag. The nested
// pairs turn into a JSON object, and ordered_json compares keys in order, so width, height and
// standard must stay in this sequence.
INSTANTIATE_TEST_SUITE_P(
    Setups, BannerTest,
    ::testing::Values(
        BannerCase{"Standard",
                   nullptr,
                   "ORVANESDK Banner ads initialized with default size",
                   {{"width", 320}, {"height", 50}, {"standard", true}}},
        BannerCase{"Custom",
                   [](OrvaneSDKIronSourceManager& a) { a.defaultBannerSize = false; },
                   "ORVANESDK Banner ads initialized with custom size",
                   {{"width", 320}, {"height", 50}, {"standard", false}}},
        BannerCase{"NoUnit", [](OrvaneSDKIronSourceManager& a) { a.bannerAdUnitIdAndroid = ""; },
                   "ORVANESDK Banner Ad Unit ID not found. Banner ads will not be initialized.",
                   nullptr},
        BannerCase{"NotOnStart", [](OrvaneSDKIronSourceManager& a) { a.loadBannerOnStart = false; },
                   "ORVANESDK Banner ads not set to load on start. Banner ads will not be "
                   "initialized.",
                   nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManagerTest, AdsSwitchedOffBeforeTheStartMakeTheBannerButDoNotLoadIt) {
    Load(FARM);
    OrvaneSDKIronSourceManager& ads = MakeAds();
    ads.Initialize(true);
    // Called before any time has run, so the start has not succeeded and there is no banner to
    // toggle, which gives the warning checked below. The switch is remembered: the banner is made
    // later but gets no load request.
    ads.ToggleAds(false);
    RunFor(2);
    EXPECT_TRUE(
        log.Contains("ORVANESDK Banner ads not initialized. Banner ads will not be toggled."));
    EXPECT_EQ(Calls("adMediation", "CreateBannerAd").size(), 1u);
    EXPECT_TRUE(Calls("banner", "LoadAd").empty());
    EXPECT_TRUE(log.Contains("ORVANESDK ads disabled, banner ads will not be loaded"));
}

TEST_F(AdManagerTest, ThePauseIsPassedToTheMediationService) {
    // Initialize is not called, so the pause must be passed on from creation, before any start of
    // the service.
    MakeAds();
    world().SetApplicationPaused(true);
    world().SetApplicationPaused(false);
    auto calls = Calls("adMediation", "SetApplicationPaused");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args[0], true);
    EXPECT_EQ(calls[1].args[0], false);
}

}  // namespace
}  // namespace Orvane::SDK
