// The attribution service on this machine: its start, events and ad-revenue records go to the
// journal; a start may fail as configured.
#pragma once

#include "sdk/AttributionSdk.h"
#include "sdk/sandbox/SandboxConfig.h"
#include "sdk/sandbox/SandboxService.h"

namespace Sdk {

class SandboxAttributionSdk final : public AttributionSdk {
public:
    SandboxAttributionSdk(const SandboxConfig::Attribution& config, SandboxHost& host,
                          Journal& journal);

    void InitSdk(const AttributionConfig& config) override;
    // Journal arguments: token, callback id, deduplication id (or null), partner parameters as a
    // list of [key, value] pairs in their order.
    void TrackEvent(const AttributionEvent& event) override;
    // Journal arguments: source, revenue, currency, network, unit, placement.
    void TrackAdRevenue(const AttributionAdRevenue& adRevenue) override;

private:
    SandboxConfig::Attribution config_;
    SandboxService service_;
};

}  // namespace Sdk
