/*
 * Adds up play time, ad views and ad revenue in memory, mirrors them in the save store, and
 * reports them together with a level's token. Start reads the saved totals back before normal
 * counting goes on. After that Update adds each frame's time, while ad views and revenue are
 * written to the store at each change. Play time is written less often, on a scene load or an
 * application pause, because it changes every frame.
 */
#include "services/AdjustLtvCollector.h"

#include <stdexcept>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "engine/text/Culture.h"
#include "engine/text/NumberText.h"
#include "services/OrvaneAdjustEventTokens.h"
#include "services/OrvaneSDKEventsManager.h"

using Orvane::SDK::OrvaneAdjustEventTokens;

AdjustLtvCollector::AdjustLtvCollector() {
    const OrvaneAdjustEventTokens& tokens = OrvaneAdjustEventTokens::Current();
    // Keys are plain decimal text from 1 to LTV_LEVELS inclusive, the range LevelCompleted
    // accepts; its at() throws outside it. The tokens are copied into the map.
    for (int level = 1; level <= OrvaneAdjustEventTokens::LTV_LEVELS; ++level)
        adjustLevelCompleteTokenLookup_.emplace(std::to_string(level),
                                                tokens.LevelCompleted(level));
}

void AdjustLtvCollector::Awake() {
    // A later copy is on its way out: it must not load, count or save anything.
    if (!ClaimInstance(*this)) SetEnabled(false);
}

void AdjustLtvCollector::Start() {
    // LoadTotals reads the revenue last of the four totals, so a revenue text that cannot be read
    // leaves the other three loaded.
    try {
        LoadTotals();
    } catch (const std::exception& failure) {
        Log::Error("Error initializing AdjustLtvCollector: {}", failure.what());
    }
}

void AdjustLtvCollector::LoadTotals() {
    SaveStore& store = world().store();
    timeFinished_ = store.GetFloat(TIME_FINISHED_LEVEL_PREF, 0.0f);
    Log::Info("ORVANESDK Loaded timeFinished: {} from the saved state",
              NumberText::FormatGeneral(timeFinished_));
    totalViewedInterstitialAds_ = store.GetInt(TOTAL_VIEWED_INTERSTITIAL_ADS_PREF, 0);
    Log::Info("ORVANESDK Loaded totalViewedInterstitialAds: {} from the saved state",
              totalViewedInterstitialAds_);
    totalViewedRewardedAds_ = store.GetInt(TOTAL_VIEWED_REWARDED_ADS_PREF, 0);
    Log::Info("ORVANESDK Loaded totalViewedRewardedAds: {} from the saved state",
              totalViewedRewardedAds_);
    // Revenue is a double saved as text by AddRevenue; a missing entry reads as "0".
    const std::string revenueText = store.GetString(TOTAL_REVENUE_PREF, "0");
    std::optional<double> revenue = NumberText::ParseGeneral(revenueText);
    if (!revenue) {
        // Saved before the device's language changed: the total was written with the other
        // decimal separator. Totals never hold group separators, so the reading is unambiguous.
        const char separator = Culture::Current().decimalSeparator == ',' ? '.' : ',';
        revenue = NumberText::ParseGeneral(revenueText, Culture{separator});
    }
    // Start catches this and logs it; totalRevenue_ has not been touched yet.
    if (!revenue)
        throw std::runtime_error("the saved \"TotalRevenue\" text \"" + revenueText +
                                 "\" is not a number");
    totalRevenue_ = *revenue;
    Log::Info("ORVANESDK Loaded totalRevenue: {} from the saved state",
              NumberText::FormatGeneral(totalRevenue_));
    // Added only after the saved time has been read, so this listener cannot overwrite it with the
    // starting zero.
    sceneLoadedListener_ = world().scenes().sceneLoaded.AddListener(
        [this](int, const std::string&) { SaveTimeFinished(); });
}

void AdjustLtvCollector::Update() {
    // Play time counts everywhere but the loading scene, also while game time stands still.
    if (world().scenes().activeSceneIndex() == 0) return;
    timeFinished_ += world().time().unscaledDeltaTime;
}

void AdjustLtvCollector::OnApplicationPause(bool paused) {
    // Saved on the way into the pause, since a phone may end a paused app without a further
    // callback.
    if (paused) SaveTimeFinished();
}

void AdjustLtvCollector::OnDestroy() {
    // The listener captures a bare this, so it must go before the object does. The id is empty if
    // LoadTotals never reached its last step.
    if (sceneLoadedListener_) world().scenes().sceneLoaded.RemoveListener(*sceneLoadedListener_);
}

void AdjustLtvCollector::IncrementInterstitialAdViewed() {
    ++totalViewedInterstitialAds_;
    world().store().SetInt(TOTAL_VIEWED_INTERSTITIAL_ADS_PREF, totalViewedInterstitialAds_);
    world().store().Flush();
}

void AdjustLtvCollector::IncrementRewardedAdViewed() {
    ++totalViewedRewardedAds_;
    world().store().SetInt(TOTAL_VIEWED_REWARDED_ADS_PREF, totalViewedRewardedAds_);
    world().store().Flush();
}

// Saves the new sum, not the amount added: 1.25 held plus 0.5 is stored as 1.75.
void AdjustLtvCollector::AddRevenue(double revenue) {
    totalRevenue_ += revenue;
    world().store().SetString(TOTAL_REVENUE_PREF, NumberText::FormatGeneral(totalRevenue_));
    world().store().Flush();
}

bool AdjustLtvCollector::SendLtvEvent(const std::string& levelNumber,
                                      const std::string& eventLevelName) {
    std::string token;
    if (!TryGetAdjustLevelToken(levelNumber, token)) return false;
    // Rewarded comes before interstitial here. Both are floats, so swapping them would still
    // compile. The totals are not reset afterwards, so the next report includes them again.
    Orvane::SDK::OrvaneSDKEventsManager::Instance().SendLevelCompleteLtvEvent(
        eventLevelName, token, timeFinished_, static_cast<float>(totalViewedRewardedAds_),
        static_cast<float>(totalViewedInterstitialAds_), totalRevenue_);
    return true;
}

bool AdjustLtvCollector::TryGetAdjustLevelToken(const std::string& fakeLevel,
                                                std::string& adjustLevelCompleteToken) const {
    auto found = adjustLevelCompleteTokenLookup_.find(fakeLevel);
    // An unknown level leaves the output argument as the caller set it.
    if (found == adjustLevelCompleteTokenLookup_.end()) return false;
    adjustLevelCompleteToken = found->second;
    return true;
}

void AdjustLtvCollector::SaveTimeFinished() {
    world().store().SetFloat(TIME_FINISHED_LEVEL_PREF, timeFinished_);
    world().store().Flush();
}
