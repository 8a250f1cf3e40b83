/*
 * Writes attribution calls to the journal, turning optional and list values into JSON first. No
 * started state is kept, so events and revenue are recorded whether or not InitSdk ran or threw.
 */
#include "sdk/sandbox/SandboxAttributionSdk.h"

#include "sdk/SdkError.h"

namespace Sdk {

SandboxAttributionSdk::SandboxAttributionSdk(const SandboxConfig::Attribution& config,
                                             SandboxHost& host, Journal& journal)
    : config_(config), service_("attribution", host, journal) {}

void SandboxAttributionSdk::InitSdk(const AttributionConfig& config) {
    // Recorded before the throw below, so a failed start also shows in the journal.
    service_.Record("InitSdk", config.appToken, Name(config.environment), config.socialAppId,
                    config.costDataInAttribution);
    if (config_.initFailure == InitFailure::Throw)
        throw SdkError("The attribution service could not start (sandbox setting).");
}

void SandboxAttributionSdk::TrackEvent(const AttributionEvent& event) {
    // Null stands in for a missing id, so the parameters remain the fourth argument.
    nlohmann::ordered_json deduplicationId = nullptr;
    if (event.deduplicationId) deduplicationId = *event.deduplicationId;
    // Starts as an explicit array, so an event without parameters records [] and not null. Two
    // parameters become [["a","1"],["b","2"]]; a list of pairs also keeps repeated keys, which an
    // object would not.
    nlohmann::ordered_json parameters = nlohmann::ordered_json::array();
    for (const auto& [key, value] : event.partnerParameters)
        parameters.push_back(nlohmann::ordered_json::array({key, value}));
    service_.Record("TrackEvent", event.eventToken, event.callbackId, deduplicationId, parameters);
}

void SandboxAttributionSdk::TrackAdRevenue(const AttributionAdRevenue& adRevenue) {
    service_.Record("TrackAdRevenue", adRevenue.source, adRevenue.revenue, adRevenue.currency,
                    adRevenue.adRevenueNetwork, adRevenue.adRevenueUnit,
                    adRevenue.adRevenuePlacement);
}

}  // namespace Sdk
