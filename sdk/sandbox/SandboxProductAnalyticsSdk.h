// The product-analytics service on this machine: it takes events into the journal, answers the
// tracking-authorisation request with the scripted answer, and delivers the configured remote
// configurations a set time after its start (ready, then the update notification).
#pragma once

#include "sdk/ProductAnalyticsSdk.h"
#include "sdk/sandbox/SandboxConfig.h"
#include "sdk/sandbox/SandboxService.h"

namespace Sdk {

class SandboxProductAnalyticsSdk final : public ProductAnalyticsSdk {
public:
    SandboxProductAnalyticsSdk(const SandboxConfig::ProductAnalytics& config, SandboxHost& host,
                               Journal& journal);

    void Initialize() override;
    void RequestTrackingAuthorization(
        std::shared_ptr<TrackingAuthorizationListener> listener) override;
    void AddProgressionEvent(ProgressionStatus status, const std::string& progression01) override;
    void AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                             const std::string& progression02,
                             const std::string& progression03) override;
    void AddAdEvent(AdAction action, AdType type, const std::string& adSdkName,
                    const std::string& adPlacement, std::int64_t duration) override;
    // Polled every frame by the remote settings until ready, so not journaled.
    bool IsRemoteConfigsReady() const override { return remoteConfigsReady_; }
    std::optional<std::string> GetRemoteConfigsValueAsString(const std::string& key) override;

private:
    SandboxConfig::ProductAnalytics config_;
    SandboxService service_;
    bool initialized_ = false;
    bool remoteConfigsReady_ = false;
};

}  // namespace Sdk
