// Keeps the player's lifetime totals (play time outside the loading scene, interstitial and
// rewarded ads watched, ad revenue earned), saves them in the saved-state store and sends
// them as the value report when one of the first ten levels is completed. One instance lives
// at a time; it survives scene changes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SingleInstance.h"
#include "services/ServiceKeys.h"

class AdjustLtvCollector : public Component, public SingleInstance<AdjustLtvCollector> {
public:
    static constexpr SavedKey<float> TIME_FINISHED_LEVEL_PREF = ServiceKeys::TIME_FINISHED_LEVEL;
    static constexpr SavedKey<int> TOTAL_VIEWED_INTERSTITIAL_ADS_PREF =
        ServiceKeys::TOTAL_VIEWED_INTERSTITIAL_ADS;
    static constexpr SavedKey<int> TOTAL_VIEWED_REWARDED_ADS_PREF =
        ServiceKeys::TOTAL_VIEWED_REWARDED_ADS;
    static constexpr SavedKey<std::string> TOTAL_REVENUE_PREF = ServiceKeys::TOTAL_REVENUE;

    // Level number text ("1" to "10") to the attribution token of its value report.
    AdjustLtvCollector();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // Each adds to its total, saves it and flushes the store.
    void IncrementInterstitialAdViewed();
    void IncrementRewardedAdViewed();
    void AddRevenue(double revenue);
    // Sends the value report of `levelNumber` ("1" to "10", no leading zeros) under the level
    // name `eventLevelName`; false, and nothing sent, for any other level number.
    bool SendLtvEvent(const std::string& levelNumber, const std::string& eventLevelName);
    bool TryGetAdjustLevelToken(const std::string& fakeLevel,
                                std::string& adjustLevelCompleteToken) const;
    void SaveTimeFinished();

    float timeFinished() const { return timeFinished_; }
    int totalViewedInterstitialAds() const { return totalViewedInterstitialAds_; }
    int totalViewedRewardedAds() const { return totalViewedRewardedAds_; }
    double totalRevenue() const { return totalRevenue_; }

private:
    void LoadTotals();

    float timeFinished_ = 0.0f;
    int totalViewedInterstitialAds_ = 0;
    int totalViewedRewardedAds_ = 0;
    double totalRevenue_ = 0.0;
    std::map<std::string, std::string, std::less<>> adjustLevelCompleteTokenLookup_;
    std::optional<ListenerId> sceneLoadedListener_;
};
