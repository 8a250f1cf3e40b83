// What the ad manager does with each notification of its three ad formats, one table per format:
// the sandbox ad behaves as a case says (fails to load, fails to show, is clicked), the manager's
// report switches are set, and the test reads the load requests, the analytics reports, the
// show's callback and the log lines that come out.
#include <gmock/gmock.h>

#include "services/OrvaneSDKIronSourceManager.h"
#include "tests/services/ServicesFixture.h"

namespace Orvane::SDK {
namespace {

using ::testing::ElementsAreArray;

// Plays one notification scenario per table row and compares everything that comes out of the ad
// manager with that row. Run sets the sandbox ad's behaviour, builds and starts the manager, opens
// the farm and, where the row asks, requests a show; Check then reads the journal, the log and the
// counters the listeners raised. The three parameterised suites differ only in the format they
// pass on and in their tables. All expected numbers rest on the fixed run length and the load
// latencies, so a change to either moves them.
enum class Format { Interstitial, Rewarded, Banner };

// One row of a table, filled by position, so a new field belongs at the end with a default, or
// each row has to change. The behaviours are plain function pointers, which take only named
// functions and lambdas without captures.
struct AdCase {
    const char* name;
    void (*ad)(Sdk::SandboxConfig::AdFormat&);      // how the sandbox ad behaves
    void (*switches)(OrvaneSDKIronSourceManager&);  // the manager's report switches
    bool show;                                      // asked for once the first load is done
    int loads;                                      // load requests by the end
    std::vector<std::string> reports;               // "action type placement", in order
    int callbacks;                                  // runs of the show's callback
    std::vector<std::string> lines;                 // each once at least, in this order
    // Only the rewarded rows give these; Check does not read them for the other formats.
    int available = 0, unavailable = 0;             // raises of the rewarded notifications
};

// Leaves the sandbox ad as the fixture set it up: it loads, shows and closes.
void AsConfigured(Sdk::SandboxConfig::AdFormat&) {}
// Changes nothing, so the rows that use it rely on the report switches being on by default.
void AllOn(OrvaneSDKIronSourceManager&) {}
// A rate of 1 makes each request fail, so the row's result does not depend on chance.
void FailsToLoad(Sdk::SandboxConfig::AdFormat& ad) { ad.loadFailureRate = 1; }
void FailsToShow(Sdk::SandboxConfig::AdFormat& ad) { ad.showFailureRate = 1; }
void IsClicked(Sdk::SandboxConfig::AdFormat& ad) { ad.clickRate = 1; }

// Seconds from the start to the show request, and from there to the end of the run.
constexpr double BEFORE_SHOW = 2.0;
// A run lasts 2 + 20 = 22 s, and the retry counts below follow from that. An interstitial asked
// for at 0 s fails at 1, 2, ... 22 s, which is 22 failures, each followed by a new request.
constexpr double AFTER_SHOW = 20.0;
// A load that always fails is asked again at once and fails again after the load latency (1 s,
// the banner's 0.5 s), until the end of the run: the interstitial from the farm's opening, the
// rewarded ad and the banner from the mediation start half a second later.
constexpr int INTERSTITIAL_RETRIES = 22;
// First asked for at 0.5 s, it fails at 1.5, 2.5, ... 21.5 s: 21 failures.
constexpr int REWARDED_RETRIES = 21;
// First asked for at 0.5 s, it fails at 1.0, 1.5, ... 22.0 s: (22 - 0.5) / 0.5 = 43 failures.
constexpr int BANNER_RETRIES = 43;

// Holds the shared scenario and its checks. A test calls Run once and then Check with the same
// row; the derived suites add only the parameter.
class AdNotificationTest : public ServicesFixture {
protected:
    // The order matters. The sandbox is set before the manager is built, the listeners are added
    // before the start so that they hear the first load, and the farm is opened after Initialize
    // so that the manager hears the scene load that makes the interstitial.
    void Run(Format format, const AdCase& c) {
        Sdk::SandboxConfig::AdMediation& ads = config.adMediation;
        // Only the format under test gets the row's behaviour. The other two keep the fixture's
        // settings and run alongside it.
        c.ad(format == Format::Interstitial ? ads.interstitial
             : format == Format::Rewarded   ? ads.rewarded
                                            : ads.banner);
        OrvaneSDKIronSourceManager* manager = &BuildAdManager(c.switches);
        manager->OnRewardedAdAvailable.AddListener([this] { ++available; });
        manager->OnRewardedAdUnavailable.AddListener([this] { ++unavailable; });
        manager->Initialize(true);
        Load(FARM);  // the interstitial is made at this load
        RunFor(BEFORE_SHOW);
        // The placement given here, "Level", comes back in the reports; the rewarded show uses
        // "Helper". A banner row has no show request, since the banner is displayed by itself once
        // loaded.
        if (c.show && format == Format::Interstitial)
            manager->ShowInterstitialAd("Level", true, [this] { ++callbacks; });
        if (c.show && format == Format::Rewarded)
            manager->ShowRewardedAd("Helper", [this] { ++callbacks; });
        RunFor(AFTER_SHOW);
    }

    // `service` is the journal's name of the ad object, `type` the reports' ad type.
    void Check(const char* service, const char* type, const AdCase& c) {
        // Counts all requests for the format: the first one plus each reload after a close or a
        // failed load.
        EXPECT_EQ(Calls(service, "LoadAd").size(), static_cast<std::size_t>(c.loads));
        std::vector<std::string> reports;
        // The other formats report during the same run, for example the banner's "Loaded", so the
        // list is narrowed to one ad type before the exact comparison.
        for (const auto& entry : Calls("productAnalytics", "AddAdEvent"))
            if (entry.args[1] == type)
                reports.push_back(entry.args[0].get<std::string>() + " " +
                                  entry.args[1].get<std::string>() + " " +
                                  entry.args[3].get<std::string>());
        EXPECT_THAT(reports, ElementsAreArray(c.reports));
        EXPECT_EQ(callbacks, c.callbacks);
        EXPECT_TRUE(InOrder(LogTexts(), c.lines));
        // The string_view makes this a comparison of text; two plain char pointers would be
        // compared by address. The early return is needed because the rewarded ad also loads in
        // the other formats' runs and raises available, which their rows leave at 0.
        if (std::string_view(service) != "rewarded") return;
        EXPECT_EQ(available, c.available);
        EXPECT_EQ(unavailable, c.unavailable);
    }

    // GoogleTest makes a new fixture object for each test, so the counters start at 0 for each
    // row.
    int callbacks = 0, available = 0, unavailable = 0;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name on a failure, where
// it would otherwise dump the struct's bytes.
void PrintTo(const AdCase& c, std::ostream* out) { *out << c.name; }

std::string CaseName(const ::testing::TestParamInfo<AdCase>& info) { return info.param.name; }

// ---- Interstitial ----

class InterstitialNotificationTest : public AdNotificationTest,
                                     public ::testing::WithParamInterface<AdCase> {};

// Runs the table below, whose rows without a show request or with a failed show expect no
// callback.
TEST_P(InterstitialNotificationTest, EachNotificationGivesItsLoadsReportsCallbackAndLines) {
    Run(Format::Interstitial, GetParam());
    Check("interstitial", "Interstitial", GetParam());
}

// A show that closes gives 2 loads, the first and the reload after the close. The first "Loaded"
// has no placement, while the second carries "Level" from the show before it. A failed show
// neither reloads nor runs the callback. Switching off the ready report removes only "Loaded";
// switching off the ad reports removes them all. The failing load makes 1 + 22 = 23 requests.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialNotificationTest,
    ::testing::Values(
        AdCase{"ShownAndClosed",
               AsConfigured,
               AllOn,
               true,
               2,
               {"Loaded Interstitial ", "Show Interstitial Level", "Loaded Interstitial Level"},
               1,
               {"ORVANESDK Interstitial Ad Ready: sandbox",
                "ORVANESDK Interstitial Ad Opened: sandbox",
                "ORVANESDK Interstitial Ad Closed: sandbox"}},
        AdCase{"Clicked",
               IsClicked,
               AllOn,
               true,
               2,
               {"Loaded Interstitial ", "Show Interstitial Level", "Clicked Interstitial Level",
                "Loaded Interstitial Level"},
               1,
               {"ORVANESDK Interstitial Ad Clicked: sandbox",
                "ORVANESDK Interstitial Ad Closed: sandbox"}},
        AdCase{"ReadyReportSwitchedOff",
               AsConfigured,
               [](OrvaneSDKIronSourceManager& m) { m.sendInterstitialReadyEvents = false; },
               true,
               2,
               {"Show Interstitial Level"},
               1,
               {"ORVANESDK Interstitial Ad Ready: sandbox"}},
        AdCase{"ReportsSwitchedOff",
               IsClicked,
               [](OrvaneSDKIronSourceManager& m) { m.sendInterstitialAdEvents = false; },
               true,
               2,
               {},
               1,
               {"ORVANESDK Interstitial Ad Clicked: sandbox"}},
        AdCase{"ShowFailed",
               FailsToShow,
               AllOn,
               true,
               1,
               {"Loaded Interstitial "},
               0,
               {"ORVANESDK Interstitial Ad Show Failed: 1022 - The ad could not be shown."}},
        AdCase{"LoadFailed",
               FailsToLoad,
               AllOn,
               false,
               1 + INTERSTITIAL_RETRIES,
               {},
               0,
               {"ORVANESDK Loading interstitial ads",
                "ORVANESDK Interstitial Ad Load Failed: The ad request failed (sandbox network "
                "error).",
                "ORVANESDK Loading interstitial ads"}}),
    CaseName);

// ---- Rewarded ----

class RewardedNotificationTest : public AdNotificationTest,
                                 public ::testing::WithParamInterface<AdCase> {};

// The only suite for which Check also compares the available and unavailable notifications.
TEST_P(RewardedNotificationTest, EachNotificationGivesItsLoadsReportsCallbackAndLines) {
    Run(Format::Rewarded, GetParam());
    Check("rewarded", "RewardedVideo", GetParam());
}

// The trailing numbers are the raises of available and unavailable. Each finished load raises
// available, so a show with its reload gives 2 and a failed show, which does not reload, gives 1.
// With failing loads each of the 21 failures raises unavailable, and the requested show finds no
// ad, so no callback runs. No "Loaded" report exists for this format. Switching the reports off
// does not stop the reward: the callback still runs once.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardedNotificationTest,
    ::testing::Values(
        AdCase{"RewardedAndClosed",
               AsConfigured,
               AllOn,
               true,
               2,
               {"Show RewardedVideo Helper", "RewardReceived RewardedVideo Helper"},
               1,
               {"ORVANESDK Rewarded Video Available", "ORVANESDK Rewarded Video Opened",
                "ORVANESDK Rewarded Video Rewarded", "ORVANESDK Rewarded Video Closed"},
               2},
        AdCase{"Clicked",
               IsClicked,
               AllOn,
               true,
               2,
               {"Show RewardedVideo Helper", "Clicked RewardedVideo Helper",
                "RewardReceived RewardedVideo Helper"},
               1,
               {"ORVANESDK Rewarded Video Clicked", "ORVANESDK Rewarded Video Rewarded"},
               2},
        AdCase{"ReportsSwitchedOff",
               IsClicked,
               [](OrvaneSDKIronSourceManager& m) { m.sendRewardedAdEvents = false; },
               true,
               2,
               {},
               1,
               {"ORVANESDK Rewarded Video Clicked"},
               2},
        AdCase{"ShowFailed",
               FailsToShow,
               AllOn,
               true,
               1,
               {},
               0,
               {"ORVANESDK Rewarded Video Show Failed: 1022 - The ad could not be shown."},
               1},
        AdCase{"LoadFailed",
               FailsToLoad,
               AllOn,
               true,
               1 + REWARDED_RETRIES,
               {},
               0,
               {"ORVANESDK Loading rewarded ads",
                "ORVANESDK Rewarded Video Load Failed: The ad request failed (sandbox network "
                "error).",
                "ORVANESDK Loading rewarded ads"},
               0,
               REWARDED_RETRIES}),
    CaseName);

// ---- Banner ----

class BannerNotificationTest : public AdNotificationTest,
                               public ::testing::WithParamInterface<AdCase> {};

// The callback count in these rows is 0 throughout, because no show is requested.
TEST_P(BannerNotificationTest, EachNotificationGivesItsLoadsReportsAndLines) {
    Run(Format::Banner, GetParam());
    Check("banner", "Banner", GetParam());
}

// One load is enough for a banner that is displayed or clicked. Its placement is empty, as no show
// has named one. When displaying fails, "Loaded" has already been reported and only "Show" is
// missing. The failing load makes 1 + 43 = 44 requests. The log lines end after the colon and a
// space where the banner has no text to add.
INSTANTIATE_TEST_SUITE_P(
    Cases, BannerNotificationTest,
    ::testing::Values(
        AdCase{"LoadedAndShown",
               AsConfigured,
               AllOn,
               false,
               1,
               {"Loaded Banner ", "Show Banner "},
               0,
               {"ORVANESDK Banner Ad Loaded: ", "ORVANESDK Banner Ad Displayed: "}},
        AdCase{"Clicked",
               IsClicked,
               AllOn,
               false,
               1,
               {"Loaded Banner ", "Show Banner ", "Clicked Banner "},
               0,
               {"ORVANESDK Banner Ad Clicked: "}},
        AdCase{"ReportsSwitchedOff",
               IsClicked,
               [](OrvaneSDKIronSourceManager& m) { m.sendBannerEvents = false; },
               false,
               1,
               {},
               0,
               {"ORVANESDK Banner Ad Clicked: "}},
        AdCase{"ShowFailed",
               FailsToShow,
               AllOn,
               false,
               1,
               {"Loaded Banner "},
               0,
               {"ORVANESDK Banner Ad Show Failed: 1022 - The banner could not be shown."}},
        AdCase{"LoadFailed",
               FailsToLoad,
               AllOn,
               false,
               1 + BANNER_RETRIES,
               {},
               0,
               {"ORVANESDK Loading banner ads",
                "ORVANESDK Banner Ad Load Failed: The ad request failed (sandbox network error).",
                "ORVANESDK Loading banner ads"}}),
    CaseName);

}  // namespace
}  // namespace Orvane::SDK
