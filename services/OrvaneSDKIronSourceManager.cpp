#include "services/OrvaneSDKIronSourceManager.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/text/NumberText.h"
#include "services/AdQualitySdkCallback.h"
#include "services/AdjustLtvCollector.h"
#include "services/OrvaneSDKEventsManager.h"
#include "services/OutsideServicesSystem.h"
#include "services/RandomId.h"
#include "services/TruthText.h"

namespace Orvane::SDK {

// ---- Creation and start-up ----

void OrvaneSDKIronSourceManager::Awake() {
    // A later copy is on its way out: it must not start, pace or show anything.
    if (!ClaimInstance(*this)) {
        SetEnabled(false);
        return;
    }
    InitializeAdQuality();
}

void OrvaneSDKIronSourceManager::OnDestroy() {
    if (sceneLoadedListener_) world().scenes().sceneLoaded.RemoveListener(*sceneLoadedListener_);
    if (initSuccessSubscription_) mediation().OnInitSuccess.Remove(*initSuccessSubscription_);
    if (initFailedSubscription_) mediation().OnInitFailed.Remove(*initFailedSubscription_);
}

Sdk::AdMediationSdk& OrvaneSDKIronSourceManager::mediation() const {
    return *OutsideServicesSystem::Of(world()).services().adMediation;
}

void OrvaneSDKIronSourceManager::InitializeAdQuality() {
    Sdk::AdQualityConfig config{GetUserID(), std::make_shared<AdQualitySdkCallback>()};
    OutsideServicesSystem::Of(world()).services().adQuality->Initialize(androidAppKey, config);
}

std::string OrvaneSDKIronSourceManager::GetUserID() {
    SaveStore& store = world().store();
    if (store.HasKey(ServiceKeys::USER_ID)) return store.GetString(ServiceKeys::USER_ID);
    std::string userId = RandomId::NewUuidDigits() + RandomId::NewUuidDigits();
    store.SetString(ServiceKeys::USER_ID, userId);
    store.Flush();
    return userId;
}

void OrvaneSDKIronSourceManager::Initialize(bool consent) {
    adsDisabled = false;
    InitializeIronSource(consent);
    isPreIntTimerPassed = IsPreInterstitialTimerPassed();
}

void OrvaneSDKIronSourceManager::InitializeIronSource(bool consent) {
    Sdk::AdMediationSdk& sdk = mediation();
    sdk.SetTrackNetworkState(true);
    Log::Info("ORVANESDK Tracking network state: {}", TruthText(true));
    sdk.SetMetaData("is_child_directed", isDirectedForChildren ? "true" : "false");
    Log::Info("ORVANESDK Directed for children: {}", TruthText(isDirectedForChildren));
    SetConsent(consent);
    Log::Info("ORVANESDK IronSource events handled");
    adTimer = static_cast<float>(GetInterstitialInterval());
    if (!sceneLoadedListener_)
        sceneLoadedListener_ = world().scenes().sceneLoaded.AddListener(
            [this](int, const std::string&) { OnSceneLoaded(); });
    Log::Info("ORVANESDK Scene loaded for ads event handled");
    appKey = androidAppKey;
    Log::Info("ORVANESDK Android app key: {}", appKey);
    if (!initFailedSubscription_)
        initFailedSubscription_ =
            sdk.OnInitFailed.Add([this](const Sdk::AdError& error) { OnInitFailed(error); });
    if (!initSuccessSubscription_)
        initSuccessSubscription_ = sdk.OnInitSuccess.Add([this] { OnInitSuccess(); });
    sdk.Init(appKey, GetUserID());
    Log::Info("ORVANESDK Initiating ironSource SDK with appKey: {}", appKey);
}

void OrvaneSDKIronSourceManager::SetConsent(bool consent) {
    mediation().SetConsent(consent);
    Log::Info("ORVANESDK IronSource consent set to {}", consent ? "true" : "false");
}

void OrvaneSDKIronSourceManager::OnInitFailed(const Sdk::AdError& error) {
    Log::Error("ORVANESDK IronSource initialization failed: {} - {}",
               NumberText::FormatInt(error.code), error.message);
}

void OrvaneSDKIronSourceManager::OnInitSuccess() {
    Log::Info("ORVANESDK IronSource initialization successful");
    InitializeBanner();
    InitializeRewarded();
}

void OrvaneSDKIronSourceManager::OnSceneLoaded() {
    adTimer = static_cast<float>(GetInterstitialInterval());
    if (firstSceneAdsInitialized || !IsCorrectScene()) return;
    firstSceneAdsInitialized = true;
    InitializeInterstitial();
    Log::Info("ORVANESDK IronSource ads initialized for scene index: {}",
              NumberText::FormatInt(world().scenes().activeSceneIndex()));
}

void OrvaneSDKIronSourceManager::OnApplicationPause(bool paused) {
    mediation().SetApplicationPaused(paused);
}

// ---- Pacing ----

void OrvaneSDKIronSourceManager::Update() {
    if (adsDisabled || !IsCorrectInterstitialScene()) return;
    const float deltaTime = world().time().deltaTime;
    if (!isPreIntTimerPassed) {
        // The one-time wait of the install; the interval does not run meanwhile.
        preIntTimer += deltaTime;
        if (preIntTimer >= static_cast<float>(GetPreInterstitialTimer())) {
            world().store().SetInt(PRE_INT_TIMER_PREF, 1);
            isPreIntTimerPassed = true;
        }
        return;
    }
    Log::Info("ORVANESDK Interstitial Timer: {}", NumberText::FormatGeneral(adTimer));
    adTimer -= deltaTime;
    ShowInterstitialAd(autoShowInterstitialReason, false, nullptr);
}

bool OrvaneSDKIronSourceManager::IsPreInterstitialTimerPassed() const {
    const SaveStore& store = world().store();
    return store.HasKey(PRE_INT_TIMER_PREF) && store.GetInt(PRE_INT_TIMER_PREF) == 1;
}

int OrvaneSDKIronSourceManager::GetPreInterstitialTimer() const {
    Log::Info("ORVANESDK Pre interstitial timer RC not found. Using default value: {}",
              DEFAULT_PRE_INTERSTITIAL_TIMER);
    return DEFAULT_PRE_INTERSTITIAL_TIMER;
}

bool OrvaneSDKIronSourceManager::IsLevelInterstitialEnabled() const {
    Log::Info("ORVANESDK Level interstitial RC not found. Using default value: {}",
              TruthText(DEFAULT_LEVEL_INTERSTITIAL));
    return DEFAULT_LEVEL_INTERSTITIAL;
}

bool OrvaneSDKIronSourceManager::IsCorrectScene() const {
    return world().scenes().activeSceneIndex() >= GetFirstAdScene();
}

bool OrvaneSDKIronSourceManager::IsCorrectInterstitialScene() const {
    return world().scenes().activeSceneIndex() >= GetInterstitialFirstLevel();
}

// ---- Interstitial ----

bool OrvaneSDKIronSourceManager::IsInterstitialReady() {
    if (!interstitialAd) {
        WarnEarly(EarlyCall::IsInterstitialReady,
                  "ORVANESDK Interstitial ads not initialized. No interstitial is ready.");
        return false;
    }
    return interstitialAd->IsAdReady();
}

bool OrvaneSDKIronSourceManager::IsInterstitialAvailable(bool forceTimer) {
    return (forceTimer || IsTimeToShowAd()) && IsCorrectScene() && IsCorrectInterstitialScene() &&
           IsInterstitialReady() && !adsDisabled;
}

void OrvaneSDKIronSourceManager::ShowInterstitialAd(const std::string& reason, bool forceTimer,
                                                    Callback OnEnded) {
    if (IsInterstitialAvailable(forceTimer)) {
        ShowAd(Sdk::AdType::Interstitial, reason);
        OnAdWatched = std::move(OnEnded);
        return;
    }
    if (OnEnded) OnEnded();
}

void OrvaneSDKIronSourceManager::ShowAd(Sdk::AdType adType, const std::string& newAdReason) {
    adReason = newAdReason;
    if (adType == Sdk::AdType::RewardedVideo) {
        if (rewardedAd)
            rewardedAd->ShowAd(std::nullopt);
        else
            WarnEarly(EarlyCall::ShowAd, "ORVANESDK Rewarded ads not initialized. No ad is shown.");
    } else if (adType == Sdk::AdType::Interstitial) {
        if (interstitialAd)
            interstitialAd->ShowAd(std::nullopt);
        else
            WarnEarly(EarlyCall::ShowAd,
                      "ORVANESDK Interstitial ads not initialized. No ad is shown.");
    }
}

void OrvaneSDKIronSourceManager::InitializeInterstitial() {
    Log::Info("ORVANESDK Initializing interstitial ads...");
    interstitialAd = mediation().CreateInterstitialAd(interstitialAdUnitIdAndroid);
    Log::Info("ORVANESDK Interstitial ads initialized");
    HandleInterstitialEvents();
    LoadInterstitial();
}

void OrvaneSDKIronSourceManager::LoadInterstitial() {
    if (!interstitialAd) {
        Log::Warning(
            "ORVANESDK Interstitial ads not initialized. Interstitial ads will not be loaded.");
        return;
    }
    Log::Info("ORVANESDK Loading interstitial ads");
    interstitialAd->LoadAd();
}

// The ad object belongs to this manager, so its notifications end with it.
void OrvaneSDKIronSourceManager::HandleInterstitialEvents() {
    Sdk::InterstitialAd& ad = *interstitialAd;
    ad.OnAdLoadFailed.Add([this](const Sdk::AdError& e) { InterstitialOnAdLoadFailed(e); });
    ad.OnAdClicked.Add([this](const Sdk::AdInfo& i) { InterstitialOnAdClickedEvent(i); });
    ad.OnAdDisplayed.Add([this](const Sdk::AdInfo& i) { InterstitialOnAdOpenedEvent(i); });
    ad.OnAdDisplayFailed.Add([this](const Sdk::AdError& e, const Sdk::AdInfo& i) {
        InterstitialOnAdShowFailedEvent(e, i);
    });
    ad.OnAdClosed.Add([this](const Sdk::AdInfo& i) { InterstitialOnAdClosedEvent(i); });
    ad.OnAdLoaded.Add([this](const Sdk::AdInfo& i) { InterstitialOnAdReadyEvent(i); });
}

void OrvaneSDKIronSourceManager::InterstitialOnAdReadyEvent(const Sdk::AdInfo& info) {
    if (sendAdEvents && sendInterstitialAdEvents && sendInterstitialReadyEvents)
        Report(Sdk::AdAction::Loaded, Sdk::AdType::Interstitial, info);
    Log::Info("ORVANESDK Interstitial Ad Ready: {}", info.adNetwork);
}

void OrvaneSDKIronSourceManager::InterstitialOnAdLoadFailed(const Sdk::AdError& error) {
    Log::Info("ORVANESDK Interstitial Ad Load Failed: {}", error.message);
    LoadInterstitial();
}

void OrvaneSDKIronSourceManager::InterstitialOnAdOpenedEvent(const Sdk::AdInfo& info) {
    if (sendAdEvents && sendInterstitialAdEvents)
        Report(Sdk::AdAction::Show, Sdk::AdType::Interstitial, info);
    Log::Info("ORVANESDK Interstitial Ad Opened: {}", info.adNetwork);
}

void OrvaneSDKIronSourceManager::InterstitialOnAdClickedEvent(const Sdk::AdInfo& info) {
    if (sendAdEvents && sendInterstitialAdEvents)
        Report(Sdk::AdAction::Clicked, Sdk::AdType::Interstitial, info);
    Log::Info("ORVANESDK Interstitial Ad Clicked: {}", info.adNetwork);
}

void OrvaneSDKIronSourceManager::InterstitialOnAdShowFailedEvent(const Sdk::AdError& error,
                                                                 const Sdk::AdInfo&) {
    Log::Info("ORVANESDK Interstitial Ad Show Failed: {} - {}", NumberText::FormatInt(error.code),
              error.message);
}

void OrvaneSDKIronSourceManager::InterstitialOnAdClosedEvent(const Sdk::AdInfo& info) {
    adTimer = static_cast<float>(GetInterstitialInterval());
    LoadInterstitial();
    if (AdjustLtvCollector* collector = AdjustLtvCollector::Instance()) {
        collector->IncrementInterstitialAdViewed();
        if (info.revenue) collector->AddRevenue(*info.revenue);
    } else {
        Log::Warning(
            "ORVANESDK No lifetime value collector: the closed interstitial and its "
            "revenue are not counted");
    }
    RunWatchedCallback();
    Log::Info("ORVANESDK Interstitial Ad Closed: {}", info.adNetwork);
}

// ---- Rewarded ----

bool OrvaneSDKIronSourceManager::IsRewardedAvailable() {
    if (world().scenes().activeSceneIndex() < GetFirstAdScene()) return false;
    if (!rewardedAd) {
        WarnEarly(EarlyCall::IsRewardedAvailable,
                  "ORVANESDK Rewarded ads not initialized. No rewarded ad is available.");
        return false;
    }
    return rewardedAd->IsAdReady();
}

void OrvaneSDKIronSourceManager::ShowRewardedAd(const std::string& reason, Callback OnRewarded) {
    if (!rewardedAd) {
        WarnEarly(EarlyCall::ShowRewardedAd,
                  "ORVANESDK Rewarded ads not initialized. Rewarded ads will not be shown.");
        return;
    }
    if (!IsRewardedAvailable()) return;
    ShowAd(Sdk::AdType::RewardedVideo, reason);
    OnAdWatched = std::move(OnRewarded);
}

void OrvaneSDKIronSourceManager::InitializeRewarded() {
    Log::Info("ORVANESDK Initializing rewarded ads");
    rewardedAd = mediation().CreateRewardedAd(rewardedAdUnitIdAndroid);
    Log::Info("ORVANESDK Rewarded ads initialized");
    HandleRewardedEvents();
    LoadRewarded();
}

void OrvaneSDKIronSourceManager::LoadRewarded() {
    if (!rewardedAd) {
        Log::Warning("ORVANESDK Rewarded ads not initialized. Rewarded ads will not be loaded.");
        return;
    }
    Log::Info("ORVANESDK Loading rewarded ads");
    rewardedAd->LoadAd();
}

void OrvaneSDKIronSourceManager::HandleRewardedEvents() {
    Sdk::RewardedAd& ad = *rewardedAd;
    ad.OnAdClicked.Add([this](const Sdk::AdInfo& i) { RewardedVideoOnAdClickedEvent(i); });
    ad.OnAdClosed.Add([this](const Sdk::AdInfo& i) { RewardedVideoOnAdClosedEvent(i); });
    ad.OnAdDisplayed.Add([this](const Sdk::AdInfo& i) { RewardedVideoOnAdOpenedEvent(i); });
    ad.OnAdDisplayFailed.Add([this](const Sdk::AdError& e, const Sdk::AdInfo& i) {
        RewardedVideoOnAdShowFailedEvent(e, i);
    });
    ad.OnAdLoadFailed.Add([this](const Sdk::AdError& e) { RewardedVideoOnAdLoadFailedEvent(e); });
    ad.OnAdLoaded.Add([this](const Sdk::AdInfo& i) { RewardedVideoOnAdAvailableEvent(i); });
    ad.OnAdRewarded.Add(
        [this](const Sdk::AdInfo& i, const Sdk::Reward&) { RewardedVideoOnAdRewardedEvent(i); });
}

void OrvaneSDKIronSourceManager::RewardedVideoOnAdClickedEvent(const Sdk::AdInfo& info) {
    Log::Info("ORVANESDK Rewarded Video Clicked");
    if (sendAdEvents && sendRewardedAdEvents)
        Report(Sdk::AdAction::Clicked, Sdk::AdType::RewardedVideo, info);
}

void OrvaneSDKIronSourceManager::RewardedVideoOnAdClosedEvent(const Sdk::AdInfo&) {
    Log::Info("ORVANESDK Rewarded Video Closed");
    adTimer = static_cast<float>(GetInterstitialInterval());
    LoadRewarded();
}

void OrvaneSDKIronSourceManager::RewardedVideoOnAdOpenedEvent(const Sdk::AdInfo& info) {
    Log::Info("ORVANESDK Rewarded Video Opened");
    if (sendAdEvents && sendRewardedAdEvents)
        Report(Sdk::AdAction::Show, Sdk::AdType::RewardedVideo, info);
}

void OrvaneSDKIronSourceManager::RewardedVideoOnAdShowFailedEvent(const Sdk::AdError& error,
                                                                  const Sdk::AdInfo&) {
    Log::Info("ORVANESDK Rewarded Video Show Failed: {} - {}", NumberText::FormatInt(error.code),
              error.message);
}

void OrvaneSDKIronSourceManager::RewardedVideoOnAdLoadFailedEvent(const Sdk::AdError& error) {
    Log::Info("ORVANESDK Rewarded Video Load Failed: {}", error.message);
    LoadRewarded();
    OnRewardedAdUnavailable.Invoke();
}

void OrvaneSDKIronSourceManager::RewardedVideoOnAdAvailableEvent(const Sdk::AdInfo&) {
    Log::Info("ORVANESDK Rewarded Video Available");
    if (IsRewardedAvailable()) OnRewardedAdAvailable.Invoke();
}

void OrvaneSDKIronSourceManager::RewardedVideoOnAdRewardedEvent(const Sdk::AdInfo& info) {
    Log::Info("ORVANESDK Rewarded Video Rewarded");
    RunWatchedCallback();
    if (AdjustLtvCollector* collector = AdjustLtvCollector::Instance()) {
        collector->IncrementRewardedAdViewed();
        if (info.revenue) collector->AddRevenue(*info.revenue);
    } else {
        Log::Warning(
            "ORVANESDK No lifetime value collector: the rewarded ad and its revenue are "
            "not counted");
    }
    if (sendAdEvents && sendRewardedAdEvents)
        Report(Sdk::AdAction::RewardReceived, Sdk::AdType::RewardedVideo, info);
}

// ---- Banner ----

void OrvaneSDKIronSourceManager::InitializeBanner() {
    if (!loadBannerOnStart) {
        Log::Info(
            "ORVANESDK Banner ads not set to load on start. Banner ads will not be "
            "initialized.");
        return;
    }
    Log::Info("ORVANESDK Initializing banner ads");
    if (bannerAdUnitIdAndroid.empty()) {
        Log::Warning("ORVANESDK Banner Ad Unit ID not found. Banner ads will not be initialized.");
        return;
    }
    Sdk::BannerOptions options;
    options.size = defaultBannerSize ? Sdk::BannerSize::Standard()
                                     : Sdk::BannerSize::Custom(bannerSizeWidth, bannerSizeHeight);
    options.position = Sdk::BannerPosition::BottomCenter;
    options.placementName = std::nullopt;
    options.displayOnLoad = true;
    options.respectSafeArea = false;
    bannerAd = mediation().CreateBannerAd(bannerAdUnitIdAndroid, options);
    Log::Info("ORVANESDK Banner ads initialized with {} size",
              defaultBannerSize ? "default" : "custom");
    HandleBannerEvents();
    if (adsDisabled) {
        Log::Info("ORVANESDK ads disabled, banner ads will not be loaded");
        return;
    }
    Log::Info("ORVANESDK Loading banner ads");
    LoadBanner();
}

void OrvaneSDKIronSourceManager::LoadBanner() {
    if (!bannerAd) {
        Log::Warning("ORVANESDK Banner ads not initialized. Banner ads will not be loaded.");
        return;
    }
    Log::Info("ORVANESDK Loading banner ads");
    bannerAd->LoadAd();
}

void OrvaneSDKIronSourceManager::HandleBannerEvents() {
    Log::Info("ORVANESDK Handling banner events");
    Sdk::BannerAd& ad = *bannerAd;
    ad.OnAdLoaded.Add([this](const Sdk::AdInfo& i) { BannerOnAdLoadedEvent(i); });
    ad.OnAdLoadFailed.Add([this](const Sdk::AdError& e) { BannerOnAdLoadFailedEvent(e); });
    ad.OnAdDisplayed.Add([this](const Sdk::AdInfo& i) { BannerOnAdDisplayed(i); });
    ad.OnAdDisplayFailed.Add(
        [this](const Sdk::AdError& e, const Sdk::AdInfo& i) { BannerOnAdShowFailedEvent(e, i); });
    ad.OnAdClicked.Add([this](const Sdk::AdInfo& i) { BannerOnAdClickedEvent(i); });
}

void OrvaneSDKIronSourceManager::BannerOnAdLoadedEvent(const Sdk::AdInfo& info) {
    if (sendAdEvents && sendBannerEvents) Report(Sdk::AdAction::Loaded, Sdk::AdType::Banner, info);
    Log::Info("ORVANESDK Banner Ad Loaded: {}", info.ToString());
}

void OrvaneSDKIronSourceManager::BannerOnAdDisplayed(const Sdk::AdInfo& info) {
    if (sendAdEvents && sendBannerEvents) Report(Sdk::AdAction::Show, Sdk::AdType::Banner, info);
    Log::Info("ORVANESDK Banner Ad Displayed: {}", info.ToString());
}

void OrvaneSDKIronSourceManager::BannerOnAdClickedEvent(const Sdk::AdInfo& info) {
    if (sendAdEvents && sendBannerEvents) Report(Sdk::AdAction::Clicked, Sdk::AdType::Banner, info);
    Log::Info("ORVANESDK Banner Ad Clicked: {}", info.ToString());
}

void OrvaneSDKIronSourceManager::BannerOnAdLoadFailedEvent(const Sdk::AdError& error) {
    Log::Info("ORVANESDK Banner Ad Load Failed: {}", error.message);
    LoadBanner();
}

void OrvaneSDKIronSourceManager::BannerOnAdShowFailedEvent(const Sdk::AdError& error,
                                                           const Sdk::AdInfo&) {
    Log::Info("ORVANESDK Banner Ad Show Failed: {} - {}", NumberText::FormatInt(error.code),
              error.message);
}

void OrvaneSDKIronSourceManager::ToggleBanner(bool show) {
    // Unlike the other early calls, this one warns every time: each is a switch of the ads
    // that did not reach the banner.
    if (!bannerAd) {
        Log::Warning("ORVANESDK Banner ads not initialized. Banner ads will not be toggled.");
        return;
    }
    if (show)
        bannerAd->ShowAd();
    else
        bannerAd->HideAd();
}

void OrvaneSDKIronSourceManager::ToggleAds(bool enable) {
    adsDisabled = !enable;
    ToggleBanner(enable);
}

// ---- Shared ----

void OrvaneSDKIronSourceManager::Report(Sdk::AdAction action, Sdk::AdType type,
                                        const Sdk::AdInfo& info) {
    OrvaneSDKEventsManager::Instance().SendAdEvents(action, type, info.adNetwork, adReason, 0);
}

void OrvaneSDKIronSourceManager::RunWatchedCallback() {
    // Taken out first: the callback may ask for the next ad, which fills the slot again.
    Callback callback = std::exchange(OnAdWatched, nullptr);
    if (!callback) return;
    // The counts and reports that follow must not be lost to a failing caller.
    try {
        callback();
    } catch (const std::exception& failure) {
        Log::Error("ORVANESDK The callback of a watched ad failed: {}", failure.what());
    }
}

void OrvaneSDKIronSourceManager::WarnEarly(EarlyCall call, const char* message) {
    bool& warned = warnedEarly_[static_cast<std::size_t>(call)];
    if (warned) return;
    warned = true;
    Log::Warning("{}", message);
}

}  // namespace Orvane::SDK
