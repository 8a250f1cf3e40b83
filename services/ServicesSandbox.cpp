/*
 * Sets up the sandbox services over a queue and a journal owned by the same object, and turns a
 * tester's choice into a profile name and file. FindProfile only forms the path and does not open
 * the file itself.
 */
#include "services/ServicesSandbox.h"

#include <utility>

#include "engine/platform/Assets.h"

namespace Orvane::SDK {

ServicesSandbox::ServicesSandbox(const Sdk::SandboxConfig& config, std::string profile)
    : services_(config, queue_, journal_), profile_(std::move(profile)) {}

ServicesSandbox::ServicesSandbox(const Sdk::SandboxConfig& config,
                                 const std::filesystem::path& dataFolder, std::string profile)
    : journal_(dataFolder), services_(config, queue_, journal_), profile_(std::move(profile)) {}

std::filesystem::path ServicesSandbox::DefaultConfigFile() { return Assets::File("sandbox.json"); }

ServicesSandbox::Profile ServicesSandbox::FindProfile(const std::string& choice) {
    if (choice.empty() || choice == SHIPPED) return {SHIPPED, DefaultConfigFile()};
    const std::filesystem::path path(choice);
    // The file's stem becomes the name, so "runs/slow.json" gives "slow". A choice with a slash is
    // used as it stands: "runs/slow" gets no ".json" added.
    if (choice.find('/') != std::string::npos || path.extension() == ".json")
        return {path.stem().string(), path};
    return {choice, Assets::File("sandbox/" + choice + ".json")};
}

}  // namespace Orvane::SDK
