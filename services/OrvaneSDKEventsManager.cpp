/*
 * Fans each game event out to two receivers: the product-analytics service, called directly, and
 * the attribution service, reached through the OrvaneAdjustEvents component. Each public Send
 * method checks one switch per receiver, so either can be turned off without affecting the other.
 * Level starts, completions and failures share one product-analytics helper that differs only in
 * the status passed. Callers get the manager through Instance, which finds or creates it on
 * demand.
 */
#include "services/OrvaneSDKEventsManager.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/text/NumberText.h"
#include "services/OutsideServicesSystem.h"

namespace Orvane::SDK {

// Tries three sources in turn: the instance already claimed, one present in the world but not yet
// claimed, and a newly created object. A caller therefore gets a manager even when the scene has
// none.
OrvaneSDKEventsManager& OrvaneSDKEventsManager::Instance() {
    if (OrvaneSDKEventsManager* live = SingleInstance::Instance()) return *live;
    World& world = World::Current();
    // Searching before creating avoids a second manager when the scene's own one exists but has
    // not had its Awake yet.
    OrvaneSDKEventsManager* found = world.FindObjectOfType<OrvaneSDKEventsManager>();
    if (!found) {
        GameObject& object = world.CreateObject("EventsManager");
        found = &object.AddComponent<OrvaneSDKEventsManager>();
    }
    // Claimed here as well: inside a scene build its Awake comes later.
    ClaimInstance(*found);
    return *found;
}

void OrvaneSDKEventsManager::Awake() {
    // Instance may have claimed this same object already, in which case this is a repeated claim
    // by its holder. Another copy is disabled.
    if (!ClaimInstance(*this)) SetEnabled(false);
}

void OrvaneSDKEventsManager::SendAdEvents(Sdk::AdAction adAction, Sdk::AdType adType,
                                          const std::string& adProvider,
                                          const std::string& adReason, std::int64_t duration) {
    // Product analytics is given every action and type, whereas the attribution sender drops those
    // without a token.
    if (sendGameAnalyticsEvents)
        SendGameAnalyticsAdEvent(adAction, adType, adProvider, adReason, duration);
    // Needs both the switch and a live sender; when adjustEvents refers to nothing, the
    // attribution part is skipped silently.
    if (sendAdjustEvents)
        if (OrvaneAdjustEvents* sender = adjustEvents.get())
            sender->SendAdEvent(adAction, adType, adProvider, adReason, duration);
}

void OrvaneSDKEventsManager::SendLevelStartEvents(const std::string& levelName) {
    if (sendGameAnalyticsEvents) SendGameAnalyticsLevelStartEvent(levelName);
    if (sendAdjustEvents)
        if (OrvaneAdjustEvents* sender = adjustEvents.get()) sender->LevelStarted(levelName);
}

void OrvaneSDKEventsManager::SendLevelCompleteEvents(const std::string& levelName) {
    // Sends the plain completion only; the lifetime figures go through SendLevelCompleteLtvEvent,
    // which does not call this method.
    if (sendGameAnalyticsEvents) SendGameAnalyticsLevelCompleteEvent(levelName);
    if (sendAdjustEvents)
        if (OrvaneAdjustEvents* sender = adjustEvents.get()) sender->LevelCompleted(levelName);
}

// The token is used by the attribution side alone; product analytics identifies the report by
// level name. Counts arrive as floats, rewarded before interstitial, and both receivers below take
// them in that order.
void OrvaneSDKEventsManager::SendLevelCompleteLtvEvent(
    const std::string& levelName, const std::string& adjustLevelCompleteEventToken,
    float completionTime, float rewardedCount, float interstitialCount, double revenue) {
    if (sendGameAnalyticsEvents)
        SendGameAnalyticsLevelLtvEvent(Sdk::ProgressionStatus::Complete, levelName, completionTime,
                                       rewardedCount, interstitialCount, revenue);
    if (sendAdjustEvents)
        if (OrvaneAdjustEvents* sender = adjustEvents.get())
            sender->LevelCompletedLtv(levelName, adjustLevelCompleteEventToken, completionTime,
                                      rewardedCount, interstitialCount, revenue);
}

// Failures go to product analytics only, whatever sendAdjustEvents says, as the attribution sender
// has no event for them.
void OrvaneSDKEventsManager::SendLevelFailEvents(const std::string& levelName) {
    if (sendGameAnalyticsEvents) SendGameAnalyticsLevelFailEvent(levelName);
}

void OrvaneSDKEventsManager::SendGameAnalyticsAdEvent(Sdk::AdAction adAction, Sdk::AdType adType,
                                                      const std::string& adProvider,
                                                      const std::string& adReason,
                                                      std::int64_t duration) {
    // The duration is turned into text for this log line only; the service receives the integer.
    Log::Info("OrvaneSDK Sending GameAnalytics ad event: {} {} {} {} {}", Sdk::Name(adAction),
              Sdk::Name(adType), adProvider, adReason, NumberText::FormatInt(duration));
    analytics().AddAdEvent(adAction, adType, adProvider, adReason, duration);
}

void OrvaneSDKEventsManager::SendGameAnalyticsLevelStartEvent(const std::string& levelName) {
    SendGameAnalyticsLevelEvent(Sdk::ProgressionStatus::Start, levelName);
}

void OrvaneSDKEventsManager::SendGameAnalyticsLevelCompleteEvent(const std::string& levelName) {
    SendGameAnalyticsLevelEvent(Sdk::ProgressionStatus::Complete, levelName);
}

void OrvaneSDKEventsManager::SendGameAnalyticsLevelFailEvent(const std::string& levelName) {
    SendGameAnalyticsLevelEvent(Sdk::ProgressionStatus::Fail, levelName);
}

void OrvaneSDKEventsManager::SendGameAnalyticsLevelEvent(Sdk::ProgressionStatus status,
                                                         const std::string& levelName) {
    analytics().AddProgressionEvent(status, levelName);
}

void OrvaneSDKEventsManager::SendGameAnalyticsLevelLtvEvent(
    Sdk::ProgressionStatus status, const std::string& levelName, float completionTime,
    float rewardedCount, float interstitialCount, double revenue) {
    Sdk::ProductAnalyticsSdk& sdk = analytics();
    // One completion becomes four progression events with the same status and level, each naming a
    // figure and giving its value as text. For level "7" with 3 interstitial views, the first
    // carries "7", "ads_interstitial" and the formatted 3.
    sdk.AddProgressionEvent(status, levelName, "ads_interstitial",
                            NumberText::FormatGeneral(interstitialCount));
    sdk.AddProgressionEvent(status, levelName, "ads_rewarded",
                            NumberText::FormatGeneral(rewardedCount));
    sdk.AddProgressionEvent(status, levelName, "completion_time",
                            NumberText::FormatGeneral(completionTime));
    sdk.AddProgressionEvent(status, levelName, "revenue", NumberText::FormatGeneral(revenue));
}

// Looked up on each call instead of being stored, so this object holds no service pointer that
// could go stale. The services must be in place before the first event is sent.
Sdk::ProductAnalyticsSdk& OrvaneSDKEventsManager::analytics() const {
    return *OutsideServicesSystem::Of(world()).services().productAnalytics;
}

}  // namespace Orvane::SDK
