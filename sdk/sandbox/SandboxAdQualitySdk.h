// The ad-quality service on this machine: its start answers the callback after a latency,
// with success or the configured failure (an empty app key always fails).
#pragma once

#include "sdk/AdQualitySdk.h"
#include "sdk/sandbox/SandboxConfig.h"
#include "sdk/sandbox/SandboxService.h"

namespace Sdk {

class SandboxAdQualitySdk final : public AdQualitySdk {
public:
    SandboxAdQualitySdk(const SandboxConfig::AdQuality& config, SandboxHost& host,
                        Journal& journal);

    void Initialize(const std::string& appKey, const AdQualityConfig& config) override;

private:
    SandboxConfig::AdQuality config_;
    SandboxService service_;
    bool started_ = false;
};

}  // namespace Sdk
