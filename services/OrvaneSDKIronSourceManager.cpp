// [SECTION] index
// - Creation and start-up: the ad-quality start, the user id, the ad-mediation start
// - Pacing: the per-frame step of the automatic interstitials
// - The three ad kinds: their table and the notifications they share
// - Interstitial, Rewarded, Banner: what each kind does besides
// - Shared: the watched ad's callback and the early-call warnings
#include "services/OrvaneSDKIronSourceManager.h"

#include <type_traits>
#include <utility>

#include "engine/core/Guarded.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "engine/text/NumberText.h"
#include "services/AdjustLtvCollector.h"
#include "services/OrvaneSDKEventsManager.h"
#include "services/OutsideServicesSystem.h"
#include "services/internal/AdQualitySdkCallback.h"
#include "services/internal/RandomId.h"
#include "services/internal/TruthText.h"

namespace Orvane::SDK {

// [SECTION] Creation and start-up

void OrvaneSDKIronSourceManager::Awake() {
    // A later copy is on its way out: it must not start, pace or show anything.
    if (!ClaimInstance(*this)) {
        SetEnabled(false);
        return;
    }
    // Only the instance that holds the claim gets here. Ad quality starts at once, while the
    // mediation waits for Initialize, which brings the player's consent.
    InitializeAdQuality();
}

// These three listeners capture this as a plain pointer and sit in objects that outlive the
// manager, so they must be removed here. Each handle is set only when its listener was added, so a
// copy that lost the claim, or a manager that was never initialised, removes nothing.
void OrvaneSDKIronSourceManager::OnDestroy() {
    if (sceneLoadedListener_) world().scenes().sceneLoaded.RemoveListener(*sceneLoadedListener_);
    if (initSuccessSubscription_)
        mediation().OnInitSuccess.RemoveListener(*initSuccessSubscription_);
    if (initFailedSubscription_) mediation().OnInitFailed.RemoveListener(*initFailedSubscription_);
}

Sdk::AdMediationSdk& OrvaneSDKIronSourceManager::mediation() const {
    return *OutsideServicesSystem::Of(world()).services().adMediation;
}

void OrvaneSDKIronSourceManager::InitializeAdQuality() {
    Sdk::AdQualityConfig config{GetUserID(), std::make_shared<AdQualitySdkCallback>()};
    OutsideServicesSystem::Of(world()).services().adQuality->Initialize(androidAppKey, config);
}

// The first call makes the id and stores it, and later calls read it back, so ad quality and
// mediation are given the same id, in this run and in later ones.
std::string OrvaneSDKIronSourceManager::GetUserID() {
    SaveStore& store = world().store();
    if (store.HasKey(ServiceKeys::USER_ID)) return store.GetString(ServiceKeys::USER_ID);
    std::string userId = RandomId::NewUuidDigits() + RandomId::NewUuidDigits();
    store.SetString(ServiceKeys::USER_ID, userId);
    // Flushed at once, because an id already handed to the services has to be found again at the
    // next start.
    store.Flush();
    return userId;
}

void OrvaneSDKIronSourceManager::Initialize(bool consent) {
    // Cleared before the start, because InitializeBanner, which runs on success, reads it to
    // decide whether to load. This also undoes an earlier ToggleAds(false), so ads have to be
    // switched off after this call.
    adsDisabled = false;
    InitializeIronSource(consent);
    // Reads what an earlier run stored, so a player who has already sat through the first wait
    // goes straight to the normal interval.
    isPreIntTimerPassed = IsPreInterstitialTimerPassed();
}

// Settings, consent and listeners all come before Init, so that the service starts with them in
// place and its result finds someone listening. Nothing is created here: the ad objects follow in
// OnInitSuccess and OnSceneLoaded.
void OrvaneSDKIronSourceManager::InitializeIronSource(bool consent) {
    Sdk::AdMediationSdk& sdk = mediation();
    sdk.SetTrackNetworkState(true);
    Log::Info("ORVANESDK Tracking network state: {}", TruthText(true));
    sdk.SetMetaData("is_child_directed", isDirectedForChildren ? "true" : "false");
    Log::Info("ORVANESDK Directed for children: {}", TruthText(isDirectedForChildren));
    SetConsent(consent);
    Log::Info("ORVANESDK IronSource events handled");
    adTimer = static_cast<float>(GetInterstitialInterval());
    // The handle doubles as a guard: a second start finds it set and does not add the listener
    // again, which would make one scene load count twice. The two start-up subscriptions below
    // work the same way.
    if (!sceneLoadedListener_)
        sceneLoadedListener_ = world().scenes().sceneLoaded.AddListener(
            [this](int, const std::string&) { OnSceneLoaded(); });
    Log::Info("ORVANESDK Scene loaded for ads event handled");
    appKey = androidAppKey;
    Log::Info("ORVANESDK Android app key: {}", appKey);
    if (!initFailedSubscription_)
        initFailedSubscription_ = sdk.OnInitFailed.AddListener(
            [this](const Sdk::AdError& error) { OnInitFailed(error); });
    if (!initSuccessSubscription_)
        initSuccessSubscription_ = sdk.OnInitSuccess.AddListener([this] { OnInitSuccess(); });
    // Takes the same stored id as ad quality, through GetUserID, so both services know the player
    // under one id.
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

// Sets up the banner and the rewarded ad only. The interstitial is left to OnSceneLoaded, because
// it depends on the scene reached.
void OrvaneSDKIronSourceManager::OnInitSuccess() {
    Log::Info("ORVANESDK IronSource initialization successful");
    InitializeBanner();
    InitializeRewarded();
}

void OrvaneSDKIronSourceManager::OnSceneLoaded() {
    // Every scene load gives the interval its full length again, whether or not ads are allowed in
    // that scene.
    adTimer = static_cast<float>(GetInterstitialInterval());
    // The interstitial is set up once, at the first load that reaches the first ad scene. If
    // GetFirstAdScene gave 2, loads of scenes 0 and 1 would only reset the timer, scene 2 would
    // create the ad, and later loads would stop here again.
    if (firstSceneAdsInitialized || !IsCorrectScene()) return;
    firstSceneAdsInitialized = true;
    InitializeInterstitial();
    Log::Info("ORVANESDK IronSource ads initialized for scene index: {}",
              NumberText::FormatInt(world().scenes().activeSceneIndex()));
}

void OrvaneSDKIronSourceManager::OnApplicationPause(bool paused) {
    mediation().SetApplicationPaused(paused);
}

// [SECTION] Pacing

void OrvaneSDKIronSourceManager::Update() {
    // While ads are off or the scene comes too early, both timers stand still and keep their
    // values; they go on from there afterwards.
    if (adsDisabled || !IsCorrectInterstitialScene()) return;
    const float deltaTime = world().time().deltaTime;
    if (!isPreIntTimerPassed) {
        // The one-time wait of the install; the interval does not run meanwhile.
        preIntTimer += deltaTime;
        // Only the end of the wait is stored, not its progress. With a wait of 30 seconds, a run
        // that ends after 20 leaves no trace in the store.
        if (preIntTimer >= static_cast<float>(GetPreInterstitialTimer())) {
            world().store().SetInt(PRE_INT_TIMER_PREF, 1);
            isPreIntTimerPassed = true;
        }
        // Also taken in the frame that completes the wait, so the interval starts to run one frame
        // later.
        return;
    }
    Log::Info("ORVANESDK Interstitial Timer: {}", NumberText::GeneralText{adTimer});
    // Nothing resets the timer here. It goes on falling while no interstitial is ready, so an ad
    // that loads late can be shown in the first frame that finds it ready. OnClosed and
    // OnSceneLoaded set it back.
    adTimer -= deltaTime;
    // Asked in every frame, and refused in most by IsInterstitialAvailable; with no callback
    // given, a refusal has no effect.
    ShowInterstitialAd(autoShowInterstitialReason, false, nullptr);
}

bool OrvaneSDKIronSourceManager::IsPreInterstitialTimerPassed() const {
    const SaveStore& store = world().store();
    // The key alone is not enough: a stored value other than 1 still means that the wait lies
    // ahead.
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

// A second threshold beside IsCorrectScene. IsInterstitialAvailable asks for both, so an
// interstitial needs a scene index that reaches the higher of the two.
bool OrvaneSDKIronSourceManager::IsCorrectInterstitialScene() const {
    return world().scenes().activeSceneIndex() >= GetInterstitialFirstLevel();
}

// [SECTION] The three ad kinds

struct OrvaneSDKIronSourceManager::AdKind {
    // What follows the line of a served ad: nothing, the network's name or the whole ad.
    enum class Detail { None, Network, Whole };

    Sdk::AdType type;
    // Beside sendAdEvents: the switch of the kind's reports, and the one of its loaded report
    // (none: the kind reports no load).
    bool OrvaneSDKIronSourceManager::*reportSwitch;
    // A null pointer to member must be tested before it is applied to the manager, as OnLoaded
    // does.
    bool OrvaneSDKIronSourceManager::*loadedReportSwitch;
    // The line of a served ad comes before what its notification does, or after it.
    bool logsFirst;
    Detail detail;
    // The lifetime value's count of a watched ad of this kind (none for the banner), and the
    // warning when there is no collector to count it.
    void (AdjustLtvCollector::*countWatched)();
    // Read only by CountWatched, together with countWatched, so a kind that leaves both null must
    // never be passed there.
    const char* uncounted;
    // Every kind loads again at once after a failed load and after a close; these are its
    // lines. Those of served ads end before their detail; those of failures before the error.
    const char* initializing;
    // Written only by SetUp, which prints it without a null check. The banner has none and
    // therefore has its own set-up in InitializeBanner.
    const char* initialized;
    const char* loading;
    const char* notLoaded;
    const char* loaded;
    const char* loadFailed;
    const char* displayed;
    const char* displayFailed;
    const char* clicked;
    // Null for the banner, which is no full-screen ad, so Subscribe never attaches OnClosed to it.
    const char* closed;
    // Set for the rewarded kind alone, the only one whose ad type has a reward notification.
    const char* rewarded;
};

const OrvaneSDKIronSourceManager::AdKind OrvaneSDKIronSourceManager::INTERSTITIAL{
    .type = Sdk::AdType::Interstitial,
    .reportSwitch = &OrvaneSDKIronSourceManager::sendInterstitialAdEvents,
    .loadedReportSwitch = &OrvaneSDKIronSourceManager::sendInterstitialReadyEvents,
    .logsFirst = false,
    .detail = AdKind::Detail::Network,
    .countWatched = &AdjustLtvCollector::IncrementInterstitialAdViewed,
    .uncounted =
        "ORVANESDK No lifetime value collector: the closed interstitial and its revenue "
        "are not counted",
    .initializing = "ORVANESDK Initializing interstitial ads...",
    .initialized = "ORVANESDK Interstitial ads initialized",
    .loading = "ORVANESDK Loading interstitial ads",
    .notLoaded = "ORVANESDK Interstitial ads not initialized. Interstitial ads will not be loaded.",
    .loaded = "ORVANESDK Interstitial Ad Ready: ",
    .loadFailed = "ORVANESDK Interstitial Ad Load Failed: ",
    .displayed = "ORVANESDK Interstitial Ad Opened: ",
    .displayFailed = "ORVANESDK Interstitial Ad Show Failed: ",
    .clicked = "ORVANESDK Interstitial Ad Clicked: ",
    .closed = "ORVANESDK Interstitial Ad Closed: ",
    .rewarded = nullptr,
};

// A loaded rewarded ad is offered (OnRewardedAdAvailable), not reported.
const OrvaneSDKIronSourceManager::AdKind OrvaneSDKIronSourceManager::REWARDED{
    .type = Sdk::AdType::RewardedVideo,
    .reportSwitch = &OrvaneSDKIronSourceManager::sendRewardedAdEvents,
    .loadedReportSwitch = nullptr,
    .logsFirst = true,
    .detail = AdKind::Detail::None,
    .countWatched = &AdjustLtvCollector::IncrementRewardedAdViewed,
    .uncounted =
        "ORVANESDK No lifetime value collector: the rewarded ad and its revenue are not "
        "counted",
    .initializing = "ORVANESDK Initializing rewarded ads",
    .initialized = "ORVANESDK Rewarded ads initialized",
    .loading = "ORVANESDK Loading rewarded ads",
    .notLoaded = "ORVANESDK Rewarded ads not initialized. Rewarded ads will not be loaded.",
    .loaded = "ORVANESDK Rewarded Video Available",
    .loadFailed = "ORVANESDK Rewarded Video Load Failed: ",
    .displayed = "ORVANESDK Rewarded Video Opened",
    .displayFailed = "ORVANESDK Rewarded Video Show Failed: ",
    .clicked = "ORVANESDK Rewarded Video Clicked",
    .closed = "ORVANESDK Rewarded Video Closed",
    .rewarded = "ORVANESDK Rewarded Video Rewarded",
};

// The banner neither closes nor counts; its loaded report has no switch of its own.
const OrvaneSDKIronSourceManager::AdKind OrvaneSDKIronSourceManager::BANNER{
    .type = Sdk::AdType::Banner,
    .reportSwitch = &OrvaneSDKIronSourceManager::sendBannerEvents,
    .loadedReportSwitch = &OrvaneSDKIronSourceManager::sendBannerEvents,
    .logsFirst = false,
    .detail = AdKind::Detail::Whole,
    .countWatched = nullptr,
    .uncounted = nullptr,
    .initializing = "ORVANESDK Initializing banner ads",
    .initialized = nullptr,
    .loading = "ORVANESDK Loading banner ads",
    .notLoaded = "ORVANESDK Banner ads not initialized. Banner ads will not be loaded.",
    .loaded = "ORVANESDK Banner Ad Loaded: ",
    .loadFailed = "ORVANESDK Banner Ad Load Failed: ",
    .displayed = "ORVANESDK Banner Ad Displayed: ",
    .displayFailed = "ORVANESDK Banner Ad Show Failed: ",
    .clicked = "ORVANESDK Banner Ad Clicked: ",
    .closed = nullptr,
    .rewarded = nullptr,
};

// Shared by the two full-screen kinds. The ad is made through a callable, so that the initialising
// line is written before the ad exists. Listeners go on before the first load, or a quick answer
// to it could be missed.
template <typename Ad, typename Make>
void OrvaneSDKIronSourceManager::SetUp(AdSlot<Ad>& slot, Make make) {
    Log::Info("{}", slot.kind.initializing);
    slot.ad = make();
    Log::Info("{}", slot.kind.initialized);
    Subscribe(slot);
    Load(slot);
}

template <typename Ad>
void OrvaneSDKIronSourceManager::Load(AdSlot<Ad>& slot) {
    // An empty slot means the kind was never set up; the warning takes the place of a load.
    if (!slot.ad) {
        Log::Warning("{}", slot.kind.notLoaded);
        return;
    }
    Log::Info("{}", slot.kind.loading);
    slot.ad->LoadAd();
}

// The ad object belongs to this manager, so its notifications end with it.
template <typename Ad>
void OrvaneSDKIronSourceManager::Subscribe(AdSlot<Ad>& slot) {
    Ad& ad = *slot.ad;
    // The listeners below hold references to the slot and its kind. Both last at least as long as
    // the ad: the slots are members of this manager and the kinds are static constants.
    const AdKind& kind = slot.kind;
    ad.OnAdLoaded.AddListener([this, &slot](const Sdk::AdInfo& i) { OnLoaded(slot, i); });
    ad.OnAdLoadFailed.AddListener([this, &slot](const Sdk::AdError& e) { OnLoadFailed(slot, e); });
    ad.OnAdDisplayed.AddListener([this, &kind](const Sdk::AdInfo& i) {
        Served(kind, kind.displayed, i, [&] { ReportIf(kind, Sdk::AdAction::Show, i); });
    });
    ad.OnAdDisplayFailed.AddListener(
        [this, &kind](const Sdk::AdError& e, const Sdk::AdInfo&) { OnDisplayFailed(kind, e); });
    ad.OnAdClicked.AddListener([this, &kind](const Sdk::AdInfo& i) {
        Served(kind, kind.clicked, i, [&] { ReportIf(kind, Sdk::AdAction::Clicked, i); });
    });
    // Decided at compile time, because the banner type need not have the members named here; a
    // plain if would still have to compile for it.
    if constexpr (std::is_base_of_v<Sdk::FullscreenAd, Ad>)
        ad.OnAdClosed.AddListener([this, &slot](const Sdk::AdInfo& i) { OnClosed(slot, i); });
    if constexpr (std::is_same_v<Ad, Sdk::RewardedAd>)
        ad.OnAdRewarded.AddListener(
            [this](const Sdk::AdInfo& i, const Sdk::Reward&) { OnRewarded(i); });
}

template <typename Ad>
void OrvaneSDKIronSourceManager::OnLoaded(AdSlot<Ad>& slot, const Sdk::AdInfo& info) {
    const AdKind& kind = slot.kind;
    Served(kind, kind.loaded, info, [&] {
        // The null test comes first, since the rewarded kind has no loaded switch. An interstitial
        // load is reported only when sendAdEvents, sendInterstitialAdEvents and
        // sendInterstitialReadyEvents are all on; for the banner the last two are the same switch.
        if (kind.loadedReportSwitch && sendAdEvents && this->*kind.reportSwitch &&
            this->*kind.loadedReportSwitch)
            Report(Sdk::AdAction::Loaded, kind.type, info);
        if constexpr (std::is_same_v<Ad, Sdk::RewardedAd>)
            if (IsRewardedAvailable()) OnRewardedAdAvailable.Invoke();
    });
}

template <typename Ad>
void OrvaneSDKIronSourceManager::OnLoadFailed(AdSlot<Ad>& slot, const Sdk::AdError& error) {
    Log::Info("{}{}", slot.kind.loadFailed, error.message);
    // Asked for before the listeners are told, so the replacement is already requested when they
    // react to the ad being unavailable.
    Load(slot);
    if constexpr (std::is_same_v<Ad, Sdk::RewardedAd>) OnRewardedAdUnavailable.Invoke();
}

void OrvaneSDKIronSourceManager::OnDisplayFailed(const AdKind& kind, const Sdk::AdError& error) {
    Log::Info("{}{} - {}", kind.displayFailed, NumberText::FormatInt(error.code), error.message);
}

// A full-screen ad without a reward counts as watched once it closes; a rewarded one when it
// grants its reward.
template <typename Ad>
void OrvaneSDKIronSourceManager::OnClosed(AdSlot<Ad>& slot, const Sdk::AdInfo& info) {
    Served(slot.kind, slot.kind.closed, info, [&] {
        // Closing a rewarded ad restarts the interval too, so an automatic interstitial does not
        // follow straight after it.
        adTimer = static_cast<float>(GetInterstitialInterval());
        Load(slot);
        // A rewarded ad is left out because OnRewarded has its own count and callback; doing both
        // here as well would count one ad twice.
        if constexpr (!std::is_same_v<Ad, Sdk::RewardedAd>) {
            CountWatched(slot.kind, info);
            RunWatchedCallback();
        }
    });
}

void OrvaneSDKIronSourceManager::OnRewarded(const Sdk::AdInfo& info) {
    Served(REWARDED, REWARDED.rewarded, info, [&] {
        // The player's reward comes first, before the bookkeeping. RunWatchedCallback catches a
        // failing callback, so the count and the report below still happen.
        RunWatchedCallback();
        CountWatched(REWARDED, info);
        ReportIf(REWARDED, Sdk::AdAction::RewardReceived, info);
    });
}

// Frames each served-ad notification with its log line. A closed interstitial resets the timer,
// loads, counts and runs the callback, and then writes its line with the network name; a granted
// reward writes its line first and then does its steps.
template <typename Steps>
void OrvaneSDKIronSourceManager::Served(const AdKind& kind, const char* line,
                                        const Sdk::AdInfo& info, Steps&& steps) {
    auto write = [&] {
        switch (kind.detail) {
            case AdKind::Detail::None:
                Log::Info("{}", line);
                break;
            case AdKind::Detail::Network:
                Log::Info("{}{}", line, info.adNetwork);
                break;
            case AdKind::Detail::Whole:
                Log::Info("{}{}", line, info.ToString());
                break;
        }
    };
    if (kind.logsFirst) write();
    steps();
    if (!kind.logsFirst) write();
}

void OrvaneSDKIronSourceManager::ReportIf(const AdKind& kind, Sdk::AdAction action,
                                          const Sdk::AdInfo& info) {
    // Both switches have to be on. Loads do not come through here, because they depend on a third
    // switch that OnLoaded checks.
    if (sendAdEvents && this->*kind.reportSwitch) Report(action, kind.type, info);
}

void OrvaneSDKIronSourceManager::Report(Sdk::AdAction action, Sdk::AdType type,
                                        const Sdk::AdInfo& info) {
    // The reason is the one that the latest ShowAd stored, whichever kind it was for, so reports
    // of loads and of the banner carry it as well. The duration is not measured and goes out as 0.
    OrvaneSDKEventsManager::Instance().SendAdEvents(action, type, info.adNetwork, adReason, 0);
}

void OrvaneSDKIronSourceManager::CountWatched(const AdKind& kind, const Sdk::AdInfo& info) {
    // Unlike the events manager, the collector is not made on demand, so null has to be expected
    // here.
    AdjustLtvCollector* collector = AdjustLtvCollector::Instance();
    if (!collector) {
        Log::Warning("{}", kind.uncounted);
        return;
    }
    (collector->*kind.countWatched)();
    // Revenue is optional in the notification. Without it the view still counts and the sum stays
    // as it is.
    if (info.revenue) collector->AddRevenue(*info.revenue);
}

// [SECTION] Interstitial, Rewarded, Banner

// Interstitial

bool OrvaneSDKIronSourceManager::IsInterstitialReady() {
    if (!interstitialAd.ad) {
        WarnEarly(EarlyCall::IsInterstitialReady,
                  "ORVANESDK Interstitial ads not initialized. No interstitial is ready.");
        return false;
    }
    return interstitialAd.ad->IsAdReady();
}

bool OrvaneSDKIronSourceManager::IsInterstitialAvailable(bool forceTimer) {
    // The order matters: readiness is asked only once the time and both scene checks have passed,
    // so the warning about a missing ad is not spent in scenes where none is expected. forceTimer
    // skips the interval alone; scenes, readiness and adsDisabled still decide.
    return (forceTimer || IsTimeToShowAd()) && IsCorrectScene() && IsCorrectInterstitialScene() &&
           IsInterstitialReady() && !adsDisabled;
}

void OrvaneSDKIronSourceManager::ShowInterstitialAd(const std::string& reason, bool forceTimer,
                                                    Callback OnEnded) {
    if (IsInterstitialAvailable(forceTimer)) {
        ShowAd(Sdk::AdType::Interstitial, reason);
        // Kept until the ad closes, when OnClosed runs it. It replaces a callback still waiting
        // from an earlier ad, as there is one slot for both full-screen kinds.
        OnAdWatched = std::move(OnEnded);
        return;
    }
    // With no ad to show, the callback runs at once, so a caller can put its next step there
    // without asking whether an ad was available. It is not guarded here: an exception reaches the
    // caller.
    if (OnEnded) OnEnded();
}

void OrvaneSDKIronSourceManager::ShowAd(Sdk::AdType adType, const std::string& newAdReason) {
    // Stored before the ad is shown, because the reports of its display, click and reward read it
    // from here.
    adReason = newAdReason;
    if (adType == Sdk::AdType::RewardedVideo) {
        if (rewardedAd.ad)
            rewardedAd.ad->ShowAd(std::nullopt);
        else
            WarnEarly(EarlyCall::ShowAd, "ORVANESDK Rewarded ads not initialized. No ad is shown.");
    } else if (adType == Sdk::AdType::Interstitial) {
        if (interstitialAd.ad)
            interstitialAd.ad->ShowAd(std::nullopt);
        else
            WarnEarly(EarlyCall::ShowAd,
                      "ORVANESDK Interstitial ads not initialized. No ad is shown.");
    }
}

void OrvaneSDKIronSourceManager::InitializeInterstitial() {
    SetUp(interstitialAd,
          [this] { return mediation().CreateInterstitialAd(interstitialAdUnitIdAndroid); });
}

// Rewarded

bool OrvaneSDKIronSourceManager::IsRewardedAvailable() {
    // The scene is checked first, so an early scene gives a plain no without using up the warning.
    // adsDisabled is not consulted: switching ads off leaves rewarded ads available.
    if (world().scenes().activeSceneIndex() < GetFirstAdScene()) return false;
    if (!rewardedAd.ad) {
        WarnEarly(EarlyCall::IsRewardedAvailable,
                  "ORVANESDK Rewarded ads not initialized. No rewarded ad is available.");
        return false;
    }
    return rewardedAd.ad->IsAdReady();
}

void OrvaneSDKIronSourceManager::ShowRewardedAd(const std::string& reason, Callback OnRewarded) {
    if (!rewardedAd.ad) {
        WarnEarly(EarlyCall::ShowRewardedAd,
                  "ORVANESDK Rewarded ads not initialized. Rewarded ads will not be shown.");
        return;
    }
    // The callback is dropped here without being called, unlike that of an interstitial, because
    // it stands for a reward that was not earned. A caller must not wait for it.
    if (!IsRewardedAvailable()) return;
    ShowAd(Sdk::AdType::RewardedVideo, reason);
    OnAdWatched = std::move(OnRewarded);
}

void OrvaneSDKIronSourceManager::InitializeRewarded() {
    SetUp(rewardedAd, [this] { return mediation().CreateRewardedAd(rewardedAdUnitIdAndroid); });
}

// Banner

void OrvaneSDKIronSourceManager::InitializeBanner() {
    if (!loadBannerOnStart) {
        Log::Info(
            "ORVANESDK Banner ads not set to load on start. Banner ads will not be "
            "initialized.");
        return;
    }
    Log::Info("{}", BANNER.initializing);
    // Stopping before the ad is created leaves the slot empty, so a later ToggleBanner warns and
    // does nothing.
    if (bannerAdUnitIdAndroid.empty()) {
        Log::Warning("ORVANESDK Banner Ad Unit ID not found. Banner ads will not be initialized.");
        return;
    }
    Sdk::BannerOptions options;
    // The two size fields count only when defaultBannerSize is off; with 320 and 100 set there,
    // the banner asks for a custom size of 320 by 100.
    options.size = defaultBannerSize ? Sdk::BannerSize::Standard()
                                     : Sdk::BannerSize::Custom(bannerSizeWidth, bannerSizeHeight);
    options.position = Sdk::BannerPosition::BottomCenter;
    options.placementName = std::nullopt;
    options.displayOnLoad = true;
    options.respectSafeArea = false;
    bannerAd.ad = mediation().CreateBannerAd(bannerAdUnitIdAndroid, options);
    Log::Info("ORVANESDK Banner ads initialized with {} size",
              defaultBannerSize ? "default" : "custom");
    Log::Info("ORVANESDK Handling banner events");
    Subscribe(bannerAd);
    // Checked only after the ad exists and is subscribed, so with ads switched off the slot is
    // filled but no load is requested.
    if (adsDisabled) {
        Log::Info("ORVANESDK ads disabled, banner ads will not be loaded");
        return;
    }
    Log::Info("{}", BANNER.loading);
    Load(bannerAd);
}

void OrvaneSDKIronSourceManager::ToggleBanner(bool show) {
    // Unlike the other early calls, this one warns every time: each is a switch of the ads
    // that did not reach the banner.
    if (!bannerAd.ad) {
        Log::Warning("ORVANESDK Banner ads not initialized. Banner ads will not be toggled.");
        return;
    }
    if (show)
        bannerAd.ad->ShowAd();
    else
        bannerAd.ad->HideAd();
}

void OrvaneSDKIronSourceManager::ToggleAds(bool enable) {
    // Read by Update, which then holds both timers, by IsInterstitialAvailable and by
    // InitializeBanner. The flag is set even when there is no banner yet to show or hide.
    adsDisabled = !enable;
    ToggleBanner(enable);
}

// [SECTION] Shared

void OrvaneSDKIronSourceManager::RunWatchedCallback() {
    // Taken out first: the callback may ask for the next ad, which fills the slot again.
    Callback callback = std::exchange(OnAdWatched, nullptr);
    // Empty when nobody waits for the ad, as with the automatic interstitials, which pass no
    // callback.
    if (!callback) return;
    // The counts and reports that follow must not be lost to a failing caller.
    RunGuarded(callback, [](const char* what) {
        Log::Error("ORVANESDK The callback of a watched ad failed: {}", what);
    });
}

void OrvaneSDKIronSourceManager::WarnEarly(EarlyCall call, const char* message) {
    // One flag for each EarlyCall value, so a check repeated in every frame warns once and not
    // continuously. Both branches of ShowAd share a value: a warning about a missing rewarded ad
    // there silences the later one about an interstitial.
    bool& warned = warnedEarly_[static_cast<std::size_t>(call)];
    if (warned) return;
    warned = true;
    Log::Warning("{}", message);
}

}  // namespace Orvane::SDK
