#include "services/ServicesSandbox.h"

#include "engine/platform/Assets.h"

namespace Orvane::SDK {

ServicesSandbox::ServicesSandbox(const Sdk::SandboxConfig& config)
    : services_(config, queue_, journal_) {}

ServicesSandbox::ServicesSandbox(const Sdk::SandboxConfig& config,
                                 const std::filesystem::path& dataFolder)
    : journal_(dataFolder), services_(config, queue_, journal_) {}

std::filesystem::path ServicesSandbox::DefaultConfigFile() { return Assets::File("sandbox.json"); }

}  // namespace Orvane::SDK
