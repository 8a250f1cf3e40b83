// The lifetime totals: play time outside the loading scene, watched ads and revenue, kept in
// the saved state across runs, and the value report of levels 1 to 10.
#include <gmock/gmock.h>

#include "engine/store/SaveStore.h"
#include "engine/text/Culture.h"
#include "services/AdjustLtvCollector.h"
#include "services/OrvaneSDKEventsManager.h"
#include "tests/services/ServicesFixture.h"

namespace Orvane::SDK {
namespace {

using Json = nlohmann::ordered_json;

// Checks the lifetime totals by saving values, starting a collector on top of them, and reading
// its getters, the saved state and the reports it sends. Saved totals have to be in place before
// MakeCollector, whose step runs the frame in which the collector loads them. That same frame
// already counts as play time unless the loading scene is open. Several tests restart the world to
// see which totals survive without a save point.
class CollectorTest : public ServicesFixture {
protected:
    // The collector, started (it loads on its first frame), with the scene's events manager.
    AdjustLtvCollector& MakeCollector() {
        // Filled inside the builder function and handed out after the step, when the totals are
        // loaded.
        AdjustLtvCollector* made = nullptr;
        Build([&] {
            made = &world().CreateObject("Collector").AddComponent<AdjustLtvCollector>();
            GameObject& events = world().CreateObject("Events");
            // From C++17 on the right side of an assignment is evaluated first, so the
            // OrvaneAdjustEvents component is added before the manager that refers to it.
            events.AddComponent<OrvaneSDKEventsManager>().adjustEvents =
                events.AddComponent<OrvaneAdjustEvents>();
        });
        Step();
        return *made;
    }
    // Writes the four saved keys the collector reads. Revenue is text, which lets a test store
    // another decimal mark or a broken number.
    void SaveTotals(float time, int interstitials, int rewarded, const std::string& revenue) {
        SaveStore& store = world().store();
        store.SetFloat("TimeFinishedLevel", time);
        store.SetInt("TotalViewedInterstitialAds", interstitials);
        store.SetInt("TotalViewedRewardedAds", rewarded);
        store.SetString("TotalRevenue", revenue);
    }
};

TEST_F(CollectorTest, ValueReportsGoOutForLevelNumbers1To10Only) {
    Load(FARM);
    AdjustLtvCollector& collector = MakeCollector();
    for (int level = 1; level <= 10; ++level) {
        const std::string number = std::to_string(level);
        EXPECT_TRUE(collector.SendLtvEvent(number, "Level_" + number)) << number;
        auto sent = Calls("attribution", "TrackEvent");
        // The journal keeps growing over the loop, so the number of reports sent so far equals the
        // level.
        ASSERT_EQ(sent.size(), static_cast<std::size_t>(level));
        EXPECT_EQ(sent.back().args[0], TestSettings().eventTokens.LevelCompleted(level));
        EXPECT_EQ(sent.back().args[3][1], Json::array({"level_name", "Level_" + number}));
    }
    // The number is matched as text: "01" is refused although it would read as 1, and so are 0, 11
    // and an empty text.
    for (const char* number : {"11", "01", "0", ""})
        EXPECT_FALSE(collector.SendLtvEvent(number, "Level_x")) << '"' << number << '"';
    EXPECT_EQ(Calls("attribution", "TrackEvent").size(), 10u) << "nothing for the others";
    // Ten accepted reports with four progression events each; the refused numbers add none.
    EXPECT_EQ(Calls("productAnalytics", "AddProgressionEvent").size(), 40u);
}

TEST_F(CollectorTest, AReportCarriesTheSavedTotalsAndLeavesThemAsTheyWere) {
    SaveTotals(125.5f, 7, 2, "0.0123");
    // In the loading scene the first frame adds no time, so 125.5 can be compared exactly.
    Load(LOADING);
    AdjustLtvCollector& collector = MakeCollector();
    EXPECT_TRUE(InOrder(LogTexts(), {"ORVANESDK Loaded timeFinished: 125.5 from the saved state",
                                     "ORVANESDK Loaded totalViewedInterstitialAds: 7",
                                     "ORVANESDK Loaded totalViewedRewardedAds: 2",
                                     "ORVANESDK Loaded totalRevenue: 0.0123"}));
    ASSERT_TRUE(collector.SendLtvEvent("3", "Level_3"));
    auto sent = Calls("attribution", "TrackEvent");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].args[0], "tkl003");
    // Counts, time and revenue travel as text, each in a name and value pair at a fixed position.
    EXPECT_EQ(sent[0].args[3][2], Json::array({"interstitial_count", "7"}));
    EXPECT_EQ(sent[0].args[3][3], Json::array({"rewarded_count", "2"}));
    EXPECT_EQ(sent[0].args[3][4], Json::array({"completion_time", "125.5"}));
    EXPECT_EQ(sent[0].args[3][5], Json::array({"total_revenue", "0.0123"}));
    EXPECT_EQ(collector.timeFinished(), 125.5f) << "the loading scene adds nothing";
    EXPECT_EQ(collector.totalViewedInterstitialAds(), 7);
    EXPECT_EQ(collector.totalViewedRewardedAds(), 2);
    EXPECT_EQ(collector.totalRevenue(), 0.0123);
}

TEST_F(CollectorTest, PlayTimeCountsOutsideTheLoadingSceneEvenWhenGameTimeStandsStill) {
    Load(LOADING);
    AdjustLtvCollector& collector = MakeCollector();
    RunFor(10);
    EXPECT_EQ(collector.timeFinished(), 0.0f);
    Load(CHOICE);  // saves 0 as it opens, then counts its first frame
    // The fallback of -1 tells a saved 0 from a key that was not written.
    EXPECT_EQ(world().store().GetFloat("TimeFinishedLevel", -1), 0.0f);
    world().time().timeScale = 0.0f;
    // The first frame, 0.25 s, plus 4.75 s gives 5.0 s even though the time scale is 0. Quarter
    // seconds are exact in binary, so the float comparison is safe from rounding.
    RunFor(4.75);
    EXPECT_EQ(collector.timeFinished(), 5.0f);
    EXPECT_EQ(world().store().GetFloat("TimeFinishedLevel"), 0.0f) << "saved only at save points";
    world().SetApplicationPaused(true);
    EXPECT_EQ(world().store().GetFloat("TimeFinishedLevel"), 5.0f);
    world().SetApplicationPaused(false);
    world().time().timeScale = 1.0f;
    Load(FARM);
    EXPECT_EQ(world().store().GetFloat("TimeFinishedLevel"), 5.0f)
        << "saved at the load, before the farm's first frame counts";
    EXPECT_EQ(collector.timeFinished(), 5.0f + FRAME);

    Restart();  // without a save point: the farm's frame is lost
    Load(FARM);
    AdjustLtvCollector& next = MakeCollector();
    // The same figure as before the restart, but made of 5.0 saved and one new frame; had the lost
    // frame been kept it would be 5.5.
    EXPECT_EQ(next.timeFinished(), 5.0f + FRAME) << "the saved total and this run's first frame";
}

TEST_F(CollectorTest, WatchedAdsAndRevenueAreSavedAtOnceAsTheyChange) {
    Load(FARM);
    AdjustLtvCollector& collector = MakeCollector();
    collector.IncrementInterstitialAdViewed();
    collector.IncrementRewardedAdViewed();
    collector.IncrementRewardedAdViewed();
    collector.AddRevenue(0.0123);
    collector.AddRevenue(0.0100);
    // No frame has run since the calls, so each of them has to save by itself.
    EXPECT_EQ(world().store().GetInt("TotalViewedInterstitialAds"), 1);
    EXPECT_EQ(world().store().GetInt("TotalViewedRewardedAds"), 2);
    EXPECT_EQ(world().store().GetString("TotalRevenue"), "0.0223");
    Restart();  // killed without a pause or a scene load: the counters are already durable
    Load(FARM);
    AdjustLtvCollector& next = MakeCollector();
    EXPECT_EQ(next.totalViewedRewardedAds(), 2);
    EXPECT_EQ(next.totalRevenue(), 0.0223);
}

TEST_F(CollectorTest, ATotalSavedBeforeTheDevicesLanguageChangedStillReads) {
    // The culture is shared by the whole process, so it is kept here and put back at the end for
    // the tests that follow.
    const Culture saved = Culture::Current();
    for (char separator : {'.', ','}) {
        Culture::SetCurrent(Culture{separator});
        // The text uses the decimal mark that the current culture does not. Reading the comma or
        // point as a digit separator would give 123 in place of 0.0123.
        SaveTotals(0.0f, 0, 0, separator == '.' ? "0,0123" : "0.0123");
        Load(FARM);
        AdjustLtvCollector& collector = MakeCollector();
        EXPECT_EQ(collector.totalRevenue(), 0.0123) << separator;
        EXPECT_FALSE(log.Contains("Error initializing AdjustLtvCollector"));
        // The collector is removed before the second round, so that round loads its totals with a
        // new one.
        world().Destroy(collector.gameObject());
        Step();
    }
    Culture::SetCurrent(saved);
}

TEST_F(CollectorTest, ACorruptRevenueTextStopsTheLoadingWithOneErrorAndTheNextRevenueMendsIt) {
    // Revenue is the last total to be read, so time and both ad counts are already loaded when
    // this text fails.
    SaveTotals(40.0f, 3, 1, "12,5abc");
    Load(FARM);
    AdjustLtvCollector& collector = MakeCollector();
    auto errors = log.Matching("Error initializing AdjustLtvCollector: ");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].level, Log::Level::Error);
    EXPECT_THAT(errors[0].text, ::testing::HasSubstr("12,5abc"));
    EXPECT_FALSE(log.Contains("ORVANESDK Loaded totalRevenue"));
    EXPECT_EQ(collector.totalViewedInterstitialAds(), 3) << "the earlier totals are loaded";
    EXPECT_EQ(collector.totalRevenue(), 0.0);

    RunFor(1);
    // The failed loading ended before the scene-load hook was set, so this load leaves the saved
    // 40 as it was although play time has gone on.
    Load(MEADOW);
    EXPECT_EQ(world().store().GetFloat("TimeFinishedLevel"), 40.0f)
        << "without the scene-load hook the time is saved only on pause";
    world().SetApplicationPaused(true);
    EXPECT_GT(world().store().GetFloat("TimeFinishedLevel"), 40.0f);

    // The total in memory is 0 after the failed read, so 0 + 0.5 is written over the broken text.
    collector.AddRevenue(0.5);
    EXPECT_EQ(world().store().GetString("TotalRevenue"), "0.5");
}

}  // namespace
}  // namespace Orvane::SDK
