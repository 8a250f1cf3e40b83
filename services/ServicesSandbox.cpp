#include "services/ServicesSandbox.h"

namespace Orvane::SDK {

ServicesSandbox::ServicesSandbox(const Sdk::SandboxConfig& config)
    : services_(config, queue_, journal_) {}

ServicesSandbox::ServicesSandbox(const Sdk::SandboxConfig& config,
                                 const std::filesystem::path& dataFolder)
    : journal_(dataFolder), services_(config, queue_, journal_) {}

std::filesystem::path ServicesSandbox::DefaultConfigFile() {
    return std::filesystem::path(FARM_ASSETS_DIR) / "sandbox.json";
}

}  // namespace Orvane::SDK
