// The sandbox profiles a tester picks with --sandbox: each shipped profile loads, each shows
// its case in the journal as the outside services would see it, and the test bench names the
// profile that runs.
#include <gmock/gmock.h>

#include <fstream>

#include "engine/platform/Assets.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Text.h"
#include "services/OrvaneSDKIronSourceManager.h"
#include "services/ServicesScene.h"
#include "tests/services/ServicesFixture.h"
#include "tests/support/TempFolder.h"

namespace Orvane::SDK {
namespace {

namespace fs = std::filesystem;

class SandboxProfileTest : public ServicesFixture {
protected:
    // The profile in place before anything uses the services, the services started in the
    // loading scene, then `seconds` in a scene with ads.
    void Run(const std::string& profile, double seconds) {
        ASSERT_EQ(OutsideServicesSystem::InstallSandboxProfile(world(), data.path(), profile),
                  std::nullopt);
        sceneBuilders[LOADING] = [](World& world) {
            ServicesScene::BuildServiceObjects(world, nullptr);
        };
        Load(LOADING);
        RunFor(5);
        Load(FARM);
        RunFor(seconds);
    }
    std::size_t Count(std::string_view service, std::string_view call) {
        return Calls(service, call).size();
    }

    TempFolder data{"farm-profile"};
};

TEST_F(SandboxProfileTest, EveryProfileInTheAssetsLoadsAndIsFoundAndOfferedByItsName) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Assets::File("sandbox"))) {
        const std::string name = entry.path().stem().string();
        names.push_back(name);
        EXPECT_NO_THROW(Sdk::SandboxConfig::Load(entry.path())) << entry.path();
        EXPECT_EQ(ServicesSandbox::FindProfile(name).file, entry.path()) << name;
    }
    EXPECT_FALSE(names.empty());
    const std::optional<std::string> unknown =
        OutsideServicesSystem::InstallSandboxProfile(world(), data.path(), "nope");
    ASSERT_TRUE(unknown);
    for (const std::string& name : names) EXPECT_THAT(*unknown, ::testing::HasSubstr(name));
}

TEST_F(SandboxProfileTest, ANameAFileAndTheShippedOneAreFound) {
    EXPECT_EQ(ServicesSandbox::FindProfile("").file, ServicesSandbox::DefaultConfigFile());
    EXPECT_EQ(ServicesSandbox::FindProfile("shipped").name, "shipped");
    EXPECT_EQ(ServicesSandbox::FindProfile("offline").file, Assets::File("sandbox/offline.json"));
    EXPECT_EQ(ServicesSandbox::FindProfile("/tmp/mine.json").name, "mine");
    const std::optional<std::string> missing =
        OutsideServicesSystem::InstallSandboxProfile(world(), data.path(), "offlien");
    ASSERT_TRUE(missing);
    EXPECT_THAT(*missing, ::testing::HasSubstr("There is no sandbox profile 'offlien'"));
    EXPECT_THAT(*missing, ::testing::HasSubstr("the profiles are: shipped, clicks, "));
    std::ofstream(data / "broken.json") << R"({"consent": {"answer": "maybe"}})";
    const std::optional<std::string> broken = OutsideServicesSystem::InstallSandboxProfile(
        world(), data.path(), (data / "broken.json").string());
    ASSERT_TRUE(broken);
    EXPECT_THAT(*broken, ::testing::HasSubstr("broken.json: consent.answer must be one of"));
}

TEST_F(SandboxProfileTest, TheTestBenchNamesTheProfileThatRuns) {
    ASSERT_EQ(OutsideServicesSystem::InstallSandboxProfile(world(), data.path(), "clicks"),
              std::nullopt);
    sceneBuilders[MEADOW] = [](World& world) { ServicesScene::BuildTestScene(world); };
    Load(MEADOW);
    GameObject* label = world().Find("SandboxProfile");
    ASSERT_NE(label, nullptr);
    const Text& text = *label->GetComponent<Text>();
    EXPECT_EQ(text.text, "SANDBOX: clicks");
    // A phone's banner is 50 points tall, 131 of the reference screen's 1080-wide pixels (1080
    // span 411 points): the name stands clear of it, and of every other row.
    EXPECT_LT(text.position.y + text.size.y / 2, UiElement::REFERENCE_HEIGHT - 131.0f);
    for (const UiElement* other : DrawList::Of(world()).uiElements()) {
        if (other == &text || other->size.x != text.size.x) continue;
        EXPECT_GE(std::abs(other->position.y - text.position.y), (other->size.y + text.size.y) / 2)
            << other->gameObject().name;
    }
}

TEST_F(SandboxProfileTest, ARefusedConsentStartsTheMediationWithoutConsent) {
    Run("consent-refused", 10);
    ASSERT_EQ(Count("adMediation", "SetConsent"), 1u);
    EXPECT_EQ(Calls("adMediation", "SetConsent")[0].args[0], false);
}

TEST_F(SandboxProfileTest, OfflineTheConsentUpdateFailsAndEveryLoadIsTriedAgain) {
    Run("offline", 20);
    EXPECT_EQ(Count("consent", "CanRequestAds"), 0u);
    EXPECT_EQ(Calls("adMediation", "SetConsent")[0].args[0], false);
    EXPECT_GT(Count("interstitial", "LoadAd"), 5u);
    EXPECT_GT(Count("rewarded", "LoadAd"), 5u);
}

TEST_F(SandboxProfileTest, WhenTheMediationStartFailsNoRewardedAdOrBannerIsMade) {
    Run("mediation-start-failing", 20);
    EXPECT_EQ(Count("adMediation", "Init"), 1u);
    EXPECT_EQ(Count("adMediation", "CreateRewardedAd"), 0u);
    EXPECT_EQ(Count("adMediation", "CreateBannerAd"), 0u);
}

TEST_F(SandboxProfileTest, WithoutFillEveryAdIsLoadedAgainAndNoneIsReady) {
    Run("no-fill", 20);
    EXPECT_GT(Count("rewarded", "LoadAd"), 5u);
    EXPECT_FALSE(OrvaneSDKIronSourceManager::Instance()->IsInterstitialReady());
}

// A failed display is only logged by the manager, as the ad service's rules have it, and the
// ad stays loaded for the next try.
TEST_F(SandboxProfileTest, AFailedShowKeepsTheAdAndTheManagerOnlyLogsIt) {
    Run("display-failing", 5);
    OrvaneSDKIronSourceManager& ads = *OrvaneSDKIronSourceManager::Instance();
    ASSERT_TRUE(ads.IsRewardedAvailable());
    const std::size_t loads = Count("rewarded", "LoadAd");
    ads.ShowRewardedAd("Helper", nullptr);
    Step();
    RunFor(2);
    EXPECT_EQ(Count("rewarded", "LoadAd"), loads) << "no load after a failed display";
    EXPECT_TRUE(ads.IsRewardedAvailable()) << "the ad is still there";
}

}  // namespace
}  // namespace Orvane::SDK
