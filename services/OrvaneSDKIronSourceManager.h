// The game's one ad manager. It starts the ad-quality service when it is made and the
// ad-mediation service when the start-up calls Initialize; it owns the interstitial, rewarded
// and banner ad objects, paces the automatic interstitials (a one-time wait of counted play on
// each install, then an interval that every close and scene load restarts), runs the caller's
// callback when a rewarded ad grants its reward, and reports every ad event to the analytics
// fan-out and every watched ad to the lifetime-value collector. One instance lives at a time;
// it survives scene changes.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SingleInstance.h"
#include "sdk/AdError.h"
#include "sdk/AdInfo.h"
#include "sdk/AnalyticsTypes.h"
#include "sdk/BannerAd.h"
#include "sdk/InterstitialAd.h"
#include "sdk/RewardedAd.h"
#include "services/AdPlacements.h"
#include "services/ServiceKeys.h"

namespace Sdk {
class AdMediationSdk;
}

namespace Orvane::SDK {

class OrvaneSDKIronSourceManager : public Component,
                                   public SingleInstance<OrvaneSDKIronSourceManager> {
public:
    using Callback = std::function<void()>;

    static constexpr int DEFAULT_FIRST_AD_SCENE = 2;
    static constexpr int DEFAULT_FIRST_INT_SCENE = 2;
    static constexpr int DEFAULT_INTERSTITIAL_INTERVAL = 60;
    static constexpr int DEFAULT_PRE_INTERSTITIAL_TIMER = 120;
    static constexpr bool DEFAULT_AUTO_SHOW_INTERSTITIAL = true;
    static constexpr bool DEFAULT_LEVEL_INTERSTITIAL = false;
    static constexpr SavedKey<int> PRE_INT_TIMER_PREF = ServiceKeys::PRE_INT_TIMER;

    // Scene-set: the identifiers the ad-mediation service issued (from the services' settings)
    // and the switches of the ad reports.
    std::string androidAppKey;
    std::string iosAppKey;  // carried, never read on Android
    bool isDirectedForChildren = false;
    bool sendAdEvents = true;
    std::string bannerAdUnitIdAndroid;
    std::string bannerAdUnitIdIos;
    bool loadBannerOnStart = true;
    bool defaultBannerSize = true;
    int bannerSizeWidth = 320;
    int bannerSizeHeight = 50;
    bool sendBannerEvents = true;
    std::string interstitialAdUnitIdAndroid;
    std::string interstitialAdUnitIdIos;
    bool sendInterstitialAdEvents = true;
    bool sendInterstitialReadyEvents = true;
    std::string autoShowInterstitialReason{AdPlacements::AUTO_SHOW_INTERSTITIAL};
    std::string rewardedAdUnitIdAndroid;
    std::string rewardedAdUnitIdIos;
    bool sendRewardedAdEvents = true;

    // Raised when a rewarded ad has loaded and can be offered in this scene; after a failed load.
    Event<> OnRewardedAdAvailable;
    Event<> OnRewardedAdUnavailable;

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // Called once by the start-up with the player's consent: ads on, the ad-mediation start
    // requested (its outcome comes later), the pre-interstitial state read from the saved state.
    // A failure of the service's start reaches the caller.
    void Initialize(bool consent);
    void SetConsent(bool consent);

    int GetFirstAdScene() const { return DEFAULT_FIRST_AD_SCENE; }
    float GetNextInterstitialTimer() const { return adTimer; }
    // The interstitial object's own readiness; false (with one warning) before it exists.
    bool IsInterstitialReady();
    bool IsInterstitialAvailable(bool forceTimer);
    bool IsAutoShowInterstitialEnabled() const { return DEFAULT_AUTO_SHOW_INTERSTITIAL; }
    bool IsLevelInterstitialEnabled() const;
    int GetPreInterstitialTimer() const;
    // Shows an interstitial when one is available; `OnEnded` then runs at its close, otherwise
    // at once.
    void ShowInterstitialAd(const std::string& reason, bool forceTimer = false,
                            Callback OnEnded = nullptr);

    // A rewarded ad can be shown: the scene has ads and an ad is loaded.
    bool IsRewardedAvailable();
    // Shows a rewarded ad when one is available; `OnRewarded` runs only when it grants its
    // reward. Without an available ad nothing happens.
    void ShowRewardedAd(const std::string& reason, Callback OnRewarded = nullptr);
    // Off: no automatic interstitials and the banner hidden; rewarded ads stay available.
    void ToggleAds(bool enable);
    void ToggleBanner(bool show);

private:
    // The calls that can reach an ad object before it exists; each warns the first time.
    enum class EarlyCall {
        IsInterstitialReady,
        IsRewardedAvailable,
        ShowRewardedAd,
        ShowAd,
        Count
    };
    // What sets one ad kind apart, kept as data: its report switches, its count of watched ads
    // and the log lines its notifications write.
    struct AdKind;
    // One ad kind's slot: its rules and its ad object, none until it is set up.
    template <typename Ad>
    struct AdSlot {
        const AdKind& kind;
        std::unique_ptr<Ad> ad;
    };
    static const AdKind INTERSTITIAL;
    static const AdKind REWARDED;
    static const AdKind BANNER;

    Sdk::AdMediationSdk& mediation() const;
    void InitializeAdQuality();
    std::string GetUserID();
    void InitializeIronSource(bool consent);
    void OnSceneLoaded();
    void OnInitFailed(const Sdk::AdError& error);
    void OnInitSuccess();
    bool IsCorrectScene() const;
    bool IsCorrectInterstitialScene() const;
    bool IsTimeToShowAd() const { return adTimer <= 0.0f; }
    bool IsPreInterstitialTimerPassed() const;
    int GetInterstitialFirstLevel() const { return DEFAULT_FIRST_INT_SCENE; }
    int GetInterstitialInterval() const { return DEFAULT_INTERSTITIAL_INTERVAL; }
    void ShowAd(Sdk::AdType adType, const std::string& newAdReason = "");
    void RunWatchedCallback();
    void WarnEarly(EarlyCall call, const char* message);

    void InitializeInterstitial();
    void InitializeRewarded();
    void InitializeBanner();

    // Set-up, loading and the notifications, one form for every kind and ruled by its table;
    // what only the rewarded ad has (its offer and its reward) joins where its ad has it.
    template <typename Ad, typename Make>
    void SetUp(AdSlot<Ad>& slot, Make make);
    template <typename Ad>
    void Load(AdSlot<Ad>& slot);
    template <typename Ad>
    void Subscribe(AdSlot<Ad>& slot);
    template <typename Ad>
    void OnLoaded(AdSlot<Ad>& slot, const Sdk::AdInfo& info);
    template <typename Ad>
    void OnLoadFailed(AdSlot<Ad>& slot, const Sdk::AdError& error);
    template <typename Ad>
    void OnClosed(AdSlot<Ad>& slot, const Sdk::AdInfo& info);
    void OnRewarded(const Sdk::AdInfo& info);
    void OnDisplayFailed(const AdKind& kind, const Sdk::AdError& error);
    // Runs what a served ad's notification does, with its line before or after as the kind has it.
    template <typename Steps>
    void Served(const AdKind& kind, const char* line, const Sdk::AdInfo& info, Steps&& steps);
    // Reports the action when sendAdEvents and the kind's switch are on.
    void ReportIf(const AdKind& kind, Sdk::AdAction action, const Sdk::AdInfo& info);
    void Report(Sdk::AdAction action, Sdk::AdType type, const Sdk::AdInfo& info);
    // Counts a watched ad and its revenue in the lifetime value.
    void CountWatched(const AdKind& kind, const Sdk::AdInfo& info);

    Callback OnAdWatched;
    float adTimer = 0.0f;
    std::string adReason;
    std::string appKey;
    bool firstSceneAdsInitialized = false;
    bool adsDisabled = true;
    bool isPreIntTimerPassed = false;
    float preIntTimer = 0.0f;
    AdSlot<Sdk::BannerAd> bannerAd{BANNER, nullptr};
    AdSlot<Sdk::InterstitialAd> interstitialAd{INTERSTITIAL, nullptr};
    AdSlot<Sdk::RewardedAd> rewardedAd{REWARDED, nullptr};

    // Made once, however often Initialize runs: a start retried after a failure must not
    // hear each scene load or start notification twice.
    std::optional<ListenerId> sceneLoadedListener_;
    std::optional<ListenerId> initSuccessSubscription_;
    std::optional<ListenerId> initFailedSubscription_;
    std::array<bool, static_cast<std::size_t>(EarlyCall::Count)> warnedEarly_{};
};

}  // namespace Orvane::SDK
