// The one door through which play and ad events leave the game: it fans each report out to
// the product-analytics service (progression and ad events) and, through OrvaneAdjustEvents,
// to the attribution service. One instance lives at a time; it survives scene changes and is
// made on first use when no scene holds one.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "sdk/AnalyticsTypes.h"
#include "sdk/ProductAnalyticsSdk.h"
#include "services/OrvaneAdjustEvents.h"

namespace Orvane::SDK {

class OrvaneSDKEventsManager : public Component, public SingleInstance<OrvaneSDKEventsManager> {
public:
    bool sendGameAnalyticsEvents = true;
    bool sendAdjustEvents = true;
    Ref<OrvaneAdjustEvents> adjustEvents;

    // The live instance: the one claimed, else the first active one in the scenes, else a new
    // object "EventsManager" that survives scene changes (without an attribution sender).
    static OrvaneSDKEventsManager& Instance();

    void Awake() override;

    void SendAdEvents(Sdk::AdAction adAction, Sdk::AdType adType, const std::string& adProvider,
                      const std::string& adReason, std::int64_t duration);
    void SendLevelStartEvents(const std::string& levelName);
    void SendLevelCompleteEvents(const std::string& levelName);
    void SendLevelCompleteLtvEvent(const std::string& levelName,
                                   const std::string& adjustLevelCompleteEventToken,
                                   float completionTime, float rewardedCount,
                                   float interstitialCount, double revenue);
    // Analytics only: a level failure never reaches the attribution service.
    void SendLevelFailEvents(const std::string& levelName);

    // The analytics halves; they do not look at sendGameAnalyticsEvents.
    void SendGameAnalyticsAdEvent(Sdk::AdAction adAction, Sdk::AdType adType,
                                  const std::string& adProvider, const std::string& adReason,
                                  std::int64_t duration);
    void SendGameAnalyticsLevelStartEvent(const std::string& levelName);
    void SendGameAnalyticsLevelCompleteEvent(const std::string& levelName);
    void SendGameAnalyticsLevelFailEvent(const std::string& levelName);
    void SendGameAnalyticsLevelEvent(Sdk::ProgressionStatus status, const std::string& levelName);
    // Four progression events: interstitial count, rewarded count, completion time, revenue.
    void SendGameAnalyticsLevelLtvEvent(Sdk::ProgressionStatus status, const std::string& levelName,
                                        float completionTime, float rewardedCount,
                                        float interstitialCount, double revenue);

private:
    Sdk::ProductAnalyticsSdk& analytics() const;
};

}  // namespace Orvane::SDK
