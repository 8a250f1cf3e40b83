/*
 * Turns ad clicks and level milestones into attribution events. The senders choose a token and
 * gather partner parameters, then meet in InstantiateEvent. That method stops at an empty token;
 * otherwise it has InstantiateNewEvent fill in the event and passes the result to the attribution
 * service. Nothing is kept between calls: tokens and service are looked up each time.
 */
#include "services/OrvaneAdjustEvents.h"

#include <chrono>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/text/NumberText.h"
#include "services/OrvaneAdjustEventTokens.h"
#include "services/OutsideServicesSystem.h"
#include "services/internal/RandomId.h"

namespace Orvane::SDK {

void OrvaneAdjustEvents::SendAdEvent(Sdk::AdAction adAction, Sdk::AdType adType,
                                     const std::string& adProvider, const std::string& adReason,
                                     std::int64_t duration) {
    std::optional<std::string> token = GetAdEventToken(adAction, adType);
    // No token means this kind of ad event is not reported, so it ends silently. A reported kind
    // whose token is empty goes on and gets the warning in InstantiateEvent.
    if (!token) return;
    const Parameters parameters{{"ad_provider", adProvider},
                                {"ad_reason", adReason},
                                {"duration", NumberText::FormatInt(duration)}};
    // The provider serves as the event name. Deduplication is off, so repeated clicks carry no
    // deduplication id.
    InstantiateEvent(*token, adProvider, false, &parameters);
}

void OrvaneAdjustEvents::LevelStarted(const std::string& levelName) {
    const Parameters parameters{{"level_name", levelName}};
    InstantiateEvent(OrvaneAdjustEventTokens::Current().LEVEL_STARTED, "level_started", true,
                     &parameters);
}

void OrvaneAdjustEvents::LevelCompleted(const std::string& levelName) {
    LevelComplete(OrvaneAdjustEventTokens::Current().LEVEL_COMPLETED, levelName);
}

// Takes the token as an argument, so the same completion event can be sent under a token other
// than the general one.
void OrvaneAdjustEvents::LevelComplete(const std::string& token, const std::string& levelName) {
    const Parameters parameters{{"level_name", levelName}};
    InstantiateEvent(token, "level_completed", true, &parameters);
}

// Partner parameters are text, so each figure is formatted first. The arguments put the rewarded
// count before the interstitial one, while the parameter list has them the other way round.
void OrvaneAdjustEvents::LevelCompletedLtv(const std::string& levelName, const std::string& token,
                                           float completionTime, float rewardedCount,
                                           float interstitialCount, double revenue) {
    const Parameters parameters{
        {"level_name", levelName},
        {"interstitial_count", NumberText::FormatGeneral(interstitialCount)},
        {"rewarded_count", NumberText::FormatGeneral(rewardedCount)},
        {"completion_time", NumberText::FormatGeneral(completionTime)},
        {"total_revenue", NumberText::FormatGeneral(revenue)}};
    // Same event name as a plain completion; the token and the extra parameters tell the two
    // apart.
    InstantiateEvent(token, "level_completed", true, &parameters);
}

std::optional<std::string> OrvaneAdjustEvents::GetAdEventToken(Sdk::AdAction adAction,
                                                               Sdk::AdType adType) {
    // Checked first, so other actions on interstitial and rewarded ads yield no token either.
    if (adAction != Sdk::AdAction::Clicked) return std::nullopt;
    const OrvaneAdjustEventTokens& tokens = OrvaneAdjustEventTokens::Current();
    if (adType == Sdk::AdType::Interstitial) return tokens.INTERSTITIAL_CLICKED;
    if (adType == Sdk::AdType::RewardedVideo) return tokens.REWARDED_CLICKED;
    return std::nullopt;
}

Sdk::AttributionEvent OrvaneAdjustEvents::InstantiateNewEvent(const std::string& token,
                                                              const std::string& name,
                                                              bool deduplicate,
                                                              const Parameters* partnerParameters) {
    Sdk::AttributionEvent event(token);
    // Must be set before the deduplication id below, which includes it.
    event.callbackId = RandomId::NewUuid();
    if (deduplicate) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
        // "level_started" at second 1700000000 gives "level_started_1700000000_" followed by the
        // callback id. As that id is new on each call, two events built within one second still
        // differ.
        event.deduplicationId =
            name + "_" + NumberText::FormatInt(seconds) + "_" + event.callbackId;
    }
    event.AddPartnerParameter("name", name);
    // A null pointer means that "name" is the only partner parameter.
    if (partnerParameters)
        for (const auto& [key, value] : *partnerParameters) event.AddPartnerParameter(key, value);
    return event;
}

void OrvaneAdjustEvents::InstantiateEvent(const std::string& token, const std::string& name,
                                          bool deduplicate, const Parameters* partnerParameters) {
    // Tested before building, so no event or id is made for one that cannot be sent.
    if (token.empty()) {
        Log::Warning(
            "OrvaneSDK Attribution event \"{}\" not sent: its event token is not set in "
            "the services' settings",
            name);
        return;
    }
    Sdk::AttributionEvent event = InstantiateNewEvent(token, name, deduplicate, partnerParameters);
    OutsideServicesSystem::Of(world()).services().attribution->TrackEvent(event);
}

}  // namespace Orvane::SDK
