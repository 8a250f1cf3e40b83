// The stand-ins for the outside services on this machine, for one run: the sandbox services,
// the queue their notifications wait in until a frame boundary, and the journal of every call
// they receive (in memory, and in the data folder when one is given).
#pragma once

#include <filesystem>
#include <string>

#include "sdk/journal/Journal.h"
#include "sdk/sandbox/FrameQueue.h"
#include "sdk/sandbox/SandboxConfig.h"
#include "sdk/sandbox/SandboxServices.h"

namespace Orvane::SDK {

class ServicesSandbox {
public:
    // The name of the shipped behaviour, assets/sandbox.json.
    static constexpr const char* SHIPPED = "shipped";

    // A sandbox behaviour chosen by a tester: its name (as the test bench shows it) and file.
    struct Profile {
        std::string name;
        std::filesystem::path file;
    };

    // The journal stays in memory (tests).
    explicit ServicesSandbox(const Sdk::SandboxConfig& config = {}, std::string profile = SHIPPED);
    // The journal is also written to "journal.jsonl" in the data folder.
    ServicesSandbox(const Sdk::SandboxConfig& config, const std::filesystem::path& dataFolder,
                    std::string profile = SHIPPED);
    ServicesSandbox(const ServicesSandbox&) = delete;
    ServicesSandbox& operator=(const ServicesSandbox&) = delete;

    // The shipped behaviour of the sandbox, assets/sandbox.json.
    static std::filesystem::path DefaultConfigFile();
    // The profile `choice` names: empty or "shipped" for the shipped one, a file path (with a
    // "/" or ending in ".json") for that file, else assets/sandbox/<choice>.json.
    static Profile FindProfile(const std::string& choice);

    // The name of the behaviour this sandbox runs.
    const std::string& profile() const { return profile_; }

    Sdk::FrameQueue& queue() { return queue_; }
    Sdk::Journal& journal() { return journal_; }
    Sdk::SandboxServices& services() { return services_; }

private:
    // Declared in this order: the services post to the queue and write to the journal.
    Sdk::FrameQueue queue_;
    Sdk::Journal journal_;
    Sdk::SandboxServices services_;
    std::string profile_;
};

}  // namespace Orvane::SDK
