// Builds the attribution service's events for level starts, level completions (with or without
// the lifetime-value figures) and ad clicks, and hands them to the service. Every event gets a
// fresh callback id and "name" as its first partner parameter; level events also carry a
// deduplication id.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "sdk/AnalyticsTypes.h"
#include "sdk/AttributionEvent.h"

namespace Orvane::SDK {

class OrvaneAdjustEvents : public Component {
public:
    // Partner parameters in the order they are added.
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    // Sent only for the ad actions that have a token (clicks on interstitial and rewarded ads).
    void SendAdEvent(Sdk::AdAction adAction, Sdk::AdType adType, const std::string& adProvider,
                     const std::string& adReason, std::int64_t duration);
    void LevelStarted(const std::string& levelName);
    void LevelCompleted(const std::string& levelName);
    void LevelComplete(const std::string& token, const std::string& levelName);
    void LevelCompletedLtv(const std::string& levelName, const std::string& token,
                           float completionTime, float rewardedCount, float interstitialCount,
                           double revenue);

    // The token of an ad event, or none when that action and type are not reported.
    static std::optional<std::string> GetAdEventToken(Sdk::AdAction adAction, Sdk::AdType adType);
    // A new event, not yet sent.
    static Sdk::AttributionEvent InstantiateNewEvent(const std::string& token,
                                                     const std::string& name, bool deduplicate,
                                                     const Parameters* partnerParameters);
    // Builds the event and hands it to the attribution service; an event whose token the
    // settings did not give is not sent, with a warning.
    void InstantiateEvent(const std::string& token, const std::string& name, bool deduplicate,
                          const Parameters* partnerParameters);
};

}  // namespace Orvane::SDK
