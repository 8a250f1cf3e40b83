// The connectivity guard, the installed-app listing and the advertising id, as the platform
// bridge and the log see them.
#include <gmock/gmock.h>

#include "services/AppListFetcher.h"
#include "services/OrvaneSDKInternetChecker.h"
#include "services/Utils.h"
#include "tests/services/ServicesFixture.h"

namespace Orvane::SDK {
namespace {

// The fixture for three separate services. Tests change `config.device` before they build a scene
// or first use the sandbox; only SetOnline changes the platform while a test runs.
class DeviceServicesTest : public ServicesFixture {
protected:
    OrvaneSDKInternetChecker& MakeChecker() {
        // Build takes a callback, so the component comes out through a captured pointer. It is
        // dereferenced on return, which relies on Build having run the callback by then.
        OrvaneSDKInternetChecker* made = nullptr;
        Build([&] {
            GameObject& object = world().CreateObject("InternetChecker");
            panel = &world().CreateObject("Panel", &object.transform());
            made = &object.AddComponent<OrvaneSDKInternetChecker>();
            made->uiPanel = *panel;
        });
        return *made;
    }
    // Changes the running platform and not the config, so a test can lose and regain the
    // connection between two frames.
    void SetOnline(bool online) {
        sandbox().services().platform().SetNetworkReachability(
            online ? Sdk::NetworkReachability::ReachableViaCarrierDataNetwork
                   : Sdk::NetworkReachability::NotReachable);
    }
    // Returns whole log lines with their prefix, in log order. The start line is therefore among
    // them and has to be part of what a test expects.
    std::vector<std::string> Packages() {
        std::vector<std::string> names;
        for (const Log::Line& line : log.Matching("[AppListFetcher]")) names.push_back(line.text);
        return names;
    }

    GameObject* panel = nullptr;
};

TEST_F(DeviceServicesTest, OfflineFromTheStartThePanelNeverShows) {
    config.device.networkReachability = Sdk::NetworkReachability::NotReachable;
    MakeChecker();
    for (int frame = 0; frame < 40; ++frame) {
        Step();
        EXPECT_FALSE(panel->activeSelf());
    }
    // The empty journal shows why the panel stayed hidden: the connection was never asked about,
    // although it was down for all 40 frames.
    EXPECT_TRUE(Calls("platform", "InternetReachability").empty()) << "the switch is off";
}

TEST_F(DeviceServicesTest, ACheckWhileOfflineShowsThePanelUntilTheNextFrameAndStartsAGracePeriod) {
    OrvaneSDKInternetChecker& checker = MakeChecker();
    RunFor(3);
    SetOnline(false);
    // A direct call does the check even with the periodic switch off, and its effects are there
    // before the next frame.
    checker.CheckInternetConnection();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(checker.isGracePeriod());
    // Compared before any Step, because the end is the time of the check plus 10 s and the world's
    // time must not have moved on.
    EXPECT_DOUBLE_EQ(checker.gracePeriodEndTime(), world().time().time + 10.0);
    const double end = checker.gracePeriodEndTime();
    Step();
    EXPECT_FALSE(panel->activeSelf());

    SetOnline(true);
    // Moves the clock by 1 s, so an end time computed anew would differ from the saved one. Only 1
    // of the 10 s has passed, so the flag below is cleared by the online check and not by the
    // period running out.
    RunFor(1);
    checker.CheckInternetConnection();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(checker.isGracePeriod());
    EXPECT_DOUBLE_EQ(checker.gracePeriodEndTime(), end) << "untouched while online";
}

TEST_F(DeviceServicesTest, TheGuardsCloseAppEndsTheActivityAndItsTaskThroughTheBridge) {
    OrvaneSDKInternetChecker& checker = MakeChecker();
    RunFor(3);
    EXPECT_EQ(checker.nextCheckTime(), 0.0f) << "the switch is off";
    // Read before the call as well, so that the later true can only come from CloseApp.
    EXPECT_FALSE(sandbox().services().platform().taskRemoved());
    checker.CloseApp();
    EXPECT_TRUE(sandbox().services().platform().taskRemoved());
    ASSERT_EQ(Calls("platform", "FindClass").size(), 1u);
    EXPECT_EQ(Calls("platform", "FindClass")[0].args[0],
              Sdk::PlatformBridge::PLAYER_ACTIVITY_CLASS);
}

TEST_F(DeviceServicesTest, AGuardThatCannotCloseTheAppSaysSoInOneLine) {
    // Makes the class lookup fail. The log line names that call, and the task must still be there
    // afterwards.
    config.device.failingCalls = {"FindClass"};
    OrvaneSDKInternetChecker& checker = MakeChecker();
    Step();
    checker.CloseApp();
    EXPECT_EQ(log.Matching("ORVANESDK The app could not be closed: FindClass").size(), 1u);
    EXPECT_FALSE(sandbox().services().platform().taskRemoved());
}

TEST_F(DeviceServicesTest, TheGuardSurvivesSceneLoads) {
    MakeChecker();
    Load(FARM);
    Load(MEADOW);
    EXPECT_NE(world().Find("InternetChecker"), nullptr);
}

TEST_F(DeviceServicesTest, TheListingLogsEachInstalledPackageInThePlatformsOrder) {
    // The names are not in alphabetical order, so a listing that sorted them would fail here.
    config.device.installedPackages = {"com.farm.game", "com.android.chrome", "org.mail"};
    Build([this] { world().CreateObject("AppList").AddComponent<AppListFetcher>(); });
    // The listing runs in the component's Start, which needs this frame.
    Step();
    EXPECT_THAT(Packages(),
                ::testing::ElementsAre("[AppListFetcher] Getting installed apps...",
                                       "[AppListFetcher] Installed Package: com.farm.game",
                                       "[AppListFetcher] Installed Package: com.android.chrome",
                                       "[AppListFetcher] Installed Package: org.mail"));
    // One bridge call fetches the whole list, however many packages it holds.
    auto list = Calls("platform", "getInstalledPackages");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].args, nlohmann::ordered_json::array({0}));
}

TEST_F(DeviceServicesTest, AnEmptyListGivesOnlyTheStartLine) {
    config.device.installedPackages = {};
    Build([this] { world().CreateObject("AppList").AddComponent<AppListFetcher>(); });
    Step();
    EXPECT_THAT(Packages(), ::testing::ElementsAre("[AppListFetcher] Getting installed apps..."));
}

TEST_F(DeviceServicesTest, AFailingBridgeCallStopsTheListingAndIsLoggedOnce) {
    config.device.failingCalls = {"getInstalledPackages"};
    Build([this] { world().CreateObject("AppList").AddComponent<AppListFetcher>(); });
    Step();
    // The start line is written before the bridge is asked, so it remains when the call fails.
    EXPECT_THAT(Packages(), ::testing::ElementsAre("[AppListFetcher] Getting installed apps..."));
    auto errors = log.Matching("Start of AppListFetcher on 'AppList' failed");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].level, Log::Level::Error);
}

TEST_F(DeviceServicesTest, TheAdvertisingIdComesThroughTheBridgeOrIsNoneWithAnErrorLine) {
    // Called only for its effect: GetAdvertisingID takes no world or sandbox, so the services are
    // set up first.
    sandbox();
    EXPECT_EQ(Utils::GetAdvertisingID(), config.device.advertisingId);
    auto info = Calls("platform", "getAdvertisingIdInfo");
    ASSERT_EQ(info.size(), 1u);

    config.device.advertisingId = std::nullopt;
    // The restart gives the second half new services that take up the changed config.
    Restart();
    sandbox();
    EXPECT_EQ(Utils::GetAdvertisingID(), std::nullopt);
    EXPECT_TRUE(log.Contains("ORVANESDK Failed to retrieve Android advertising ID: "));
}

}  // namespace
}  // namespace Orvane::SDK
