/*
 * Creates the world objects that hold the services and the test bench, and sets the references
 * between them. BuildServiceObjects copies the current settings into the ad manager and the
 * attribution initializer, then gives these and the other initializers to the tracking manager,
 * which reports the end of the start-up. BuildTestScene makes sure an ad manager exists before it
 * adds the screen, whose elements sit on numbered rows of one column.
 */
#include "services/ServicesScene.h"

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/AdjustLtvCollector.h"
#include "services/AppListFetcher.h"
#include "services/OrvaneRemoteConfigsManager.h"
#include "services/OrvaneSDKEventsManager.h"
#include "services/OrvaneSDKInternetChecker.h"
#include "services/OrvaneTrackingManager.h"
#include "services/OutsideServicesSystem.h"
#include "services/ServicesSettings.h"
#include "services/testbench/SDKTest.h"
#include "services/testbench/SDKTestInitializer.h"

namespace Orvane::SDK::ServicesScene {
namespace {

constexpr float CENTRE_X = UiElement::REFERENCE_WIDTH / 2;
constexpr glm::vec2 ROW_SIZE{800.0f, 110.0f};
// Rows are 110 units high and 140 apart, which leaves 30 units free between neighbours.
constexpr float ROW_STEP = 140.0f;
// Positions are centres: this line covers 50 to 130, and row 0, centred on 200, starts at 145, so
// the two do not touch.
constexpr float PROFILE_Y = 90.0f;  // the sandbox's name, above the first row
constexpr float PROFILE_HEIGHT = 80.0f;

// Copies the ids of both phone platforms; the choice between them is not made here.
OrvaneSDKIronSourceManager& BuildAdManager(World& world, const ServicesSettings& settings) {
    auto& ads = world.CreateObject("IronSourceManager").AddComponent<OrvaneSDKIronSourceManager>();
    const ServicesSettings::AdMediation& ids = settings.adMediation;
    ads.androidAppKey = ids.androidAppKey;
    ads.iosAppKey = ids.iosAppKey;
    ads.bannerAdUnitIdAndroid = ids.bannerAdUnitIdAndroid;
    ads.bannerAdUnitIdIos = ids.bannerAdUnitIdIos;
    ads.interstitialAdUnitIdAndroid = ids.interstitialAdUnitIdAndroid;
    ads.interstitialAdUnitIdIos = ids.interstitialAdUnitIdIos;
    ads.rewardedAdUnitIdAndroid = ids.rewardedAdUnitIdAndroid;
    ads.rewardedAdUnitIdIos = ids.rewardedAdUnitIdIos;
    return ads;
}

void BuildEventsManager(World& world) {
    // Both components share one object, and the manager reaches the second through the reference
    // set here.
    GameObject& object = world.CreateObject("EventsManager");
    auto& events = object.AddComponent<OrvaneSDKEventsManager>();
    events.adjustEvents = object.AddComponent<OrvaneAdjustEvents>();
}

void BuildInternetChecker(World& world) {
    GameObject& object = world.CreateObject("InternetChecker");
    // The panel is a child of the checker's object and the message a child of the panel, so the
    // three form one branch.
    GameObject& panel = world.CreateObject("NoConnectionPanel", &object.transform());
    auto& backdrop = panel.AddComponent<Image>();
    // Centred and as large as the reference screen, the backdrop covers everything; its alpha of
    // 0.8 lets the scene show through faintly.
    backdrop.position = {CENTRE_X, UiElement::REFERENCE_HEIGHT / 2};
    backdrop.size = {UiElement::REFERENCE_WIDTH, UiElement::REFERENCE_HEIGHT};
    backdrop.color = {0.0f, 0.0f, 0.0f, 0.8f};
    GameObject& message = world.CreateObject("NoConnectionText", &panel.transform());
    auto& text = message.AddComponent<Text>();
    text.text = "No internet connection";
    text.position = backdrop.position;
    text.size = ROW_SIZE;
    object.AddComponent<OrvaneSDKInternetChecker>().uiPanel = panel;
}

// The social app id goes in here as well, although it comes from another section of the settings
// than the token and environment.
OrvaneSDKAdjustInitializer& BuildAdjustInitializer(World& world, const ServicesSettings& settings) {
    auto& adjust =
        world.CreateObject("AdjustInitializer").AddComponent<OrvaneSDKAdjustInitializer>();
    adjust.appToken = settings.attribution.appToken;
    adjust.environment = settings.attribution.environment;
    adjust.facebookAppId = settings.social.appId;
    return adjust;
}

template <typename T>
T& AddRow(World& world, const std::string& name, int row) {
    T& element = world.CreateObject(name).AddComponent<T>();
    // Row 0 is centred on y 200 and row 4 on 200 + 140 * 4 = 760. Nothing stops two elements from
    // taking the same row, so callers choose the numbers.
    element.position = {CENTRE_X, 200.0f + ROW_STEP * static_cast<float>(row)};
    element.size = ROW_SIZE;
    return element;
}

Button& AddButton(World& world, const std::string& name, const std::string& label, int row) {
    Button& button = AddRow<Button>(world, name, row);
    Text& caption = world.CreateObject(name + "Label", &button.transform()).AddComponent<Text>();
    caption.text = label;
    // The caption is a child of the button, yet it takes the button's own coordinates and not an
    // offset from it.
    caption.position = button.position;
    caption.size = button.size;
    return button;
}

void BuildTestScreen(World& world) {
    auto& screen = world.CreateObject("SDKTest").AddComponent<SDKTest>();
    screen.nextInterstitialTimerText = AddRow<Text>(world, "NextInterstitialTimer", 0);
    screen.isAutoInterstitialEnabledText = AddRow<Text>(world, "AutoInterstitial", 1);
    screen.interstitialReadyText = AddRow<Text>(world, "InterstitialReady", 2);
    screen.rewardedReadyText = AddRow<Text>(world, "RewardedReady", 3);
    screen.levelStartEventTestButton = AddButton(world, "LevelStartButton", "LEVEL START", 4);
    screen.levelCompleteEventTestButton =
        AddButton(world, "LevelCompleteButton", "LEVEL COMPLETE", 5);
    screen.levelFailEventTestButton = AddButton(world, "LevelFailButton", "LEVEL FAIL", 6);
    screen.showInterstitialButton =
        AddButton(world, "ShowInterstitialButton", "SHOW INTERSTITIAL", 7);
    screen.showRewardedButton = AddButton(world, "ShowRewardedButton", "SHOW REWARDED", 8);
    screen.reloadSceneButton = AddButton(world, "ReloadSceneButton", "RELOAD SCENE", 9);
    // Which behaviour of the stand-in services this run shows: above the first row, as the
    // banner covers the bottom of the screen.
    Text& profile = AddRow<Text>(world, "SandboxProfile", 0);
    // AddRow placed this text on row 0, where the interstitial timer already is, so its y and
    // height are replaced; x and width stay.
    profile.position.y = PROFILE_Y;
    profile.size.y = PROFILE_HEIGHT;
    profile.text = "SANDBOX: " + OutsideServicesSystem::Of(world).sandbox().profile();

    auto& loader = world.CreateObject("SDKTestInitializer").AddComponent<SDKTestInitializer>();
    // Row 11 is centred on y 1740, one row below the load button at 1600.
    loader.bar = AddRow<Image>(world, "LoadingBar", 11);
    // The listener holds a Ref and not a plain reference, and asks it again at each click, so a
    // click does nothing once the initializer is gone.
    Ref<SDKTestInitializer> target(loader);
    AddButton(world, "LoadButton", "LOAD GAME", 10).onClick.AddListener([target] {
        if (SDKTestInitializer* initializer = target.get()) initializer->Load();
    });
}

}  // namespace

void BuildServiceObjects(World& world, std::function<void()> onFinished) {
    // The first call to Current may read the settings file, and the values are copied into the
    // components during this build. Settings replaced later do not reach objects built earlier.
    const ServicesSettings& settings = ServicesSettings::Current();
    OrvaneSDKIronSourceManager& ads = BuildAdManager(world, settings);
    world.CreateObject("RemoteConfigsManager").AddComponent<OrvaneRemoteConfigsManager>();
    BuildEventsManager(world);
    world.CreateObject("AdjustLtvCollector").AddComponent<AdjustLtvCollector>();
    BuildInternetChecker(world);
    auto& analytics = world.CreateObject("GameAnalyticsSDKInitializer")
                          .AddComponent<OrvaneSDKGameAnalyticsSDKInitializer>();
    auto& social = world.CreateObject("FacebookSDKInitializer")
                       .AddComponent<OrvaneSDKFacebookSDKInitializer>();
    OrvaneSDKAdjustInitializer& adjust = BuildAdjustInitializer(world, settings);

    GameObject& object = world.CreateObject("TrackingManager");
    auto& tracking = object.AddComponent<OrvaneTrackingManager>();
    // The two privacy managers sit on the tracking manager's own object, while the service
    // initializers each have an object of their own.
    tracking.umpPrivacyManager = object.AddComponent<OrvaneUmpPrivacyManager>();
    tracking.iosPrivacyManager = object.AddComponent<OrvaneIosPrivacyManager>();
    tracking.gameAnalyticsSDKInitializer = analytics;
    tracking.facebookSDKInitializer = social;
    tracking.ironSourceManager = ads;
    tracking.adjustInitializer = adjust;
    // An empty function is not added as a listener; BuildTestScene passes nullptr and so takes
    // this path.
    if (onFinished) tracking.OnFinished.AddListener(std::move(onFinished));
}

void BuildTestScene(World& world) {
    if (!OrvaneSDKIronSourceManager::Instance()) BuildServiceObjects(world, nullptr);
    BuildTestScreen(world);
    world.CreateObject("AppListFetcher").AddComponent<AppListFetcher>();
}

}  // namespace Orvane::SDK::ServicesScene
