/*
 * Ties one services sandbox to a world and hands out its services. The install functions choose
 * the configuration and all end in Install, which registers the system; Of finds it, or installs a
 * default one. From then on Run delivers the sandbox's due notifications in the frame-start phase.
 */
#include "services/OutsideServicesSystem.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Assets.h"
#include "engine/text/ShortText.h"
#include "sdk/sandbox/SandboxConfigError.h"

namespace Orvane::SDK {

namespace {

// "shipped" and the name of every profile in assets/sandbox/, in name order.
std::string ProfileNames() {
    std::vector<std::string> names;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, and the list is then just "shipped".
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Assets::File("sandbox"), error))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    // Directory order is unspecified, so the names are sorted: b.json and a.json give "shipped, a,
    // b".
    std::sort(names.begin(), names.end());
    std::string list = ServicesSandbox::SHIPPED;
    for (const std::string& name : names) list += ", " + name;
    return list;
}

}  // namespace

// services_ is read through sandbox_, as the parameter has been moved from by then; sandbox_ must
// therefore stay declared before services_.
OutsideServicesSystem::OutsideServicesSystem(std::unique_ptr<ServicesSandbox> sandbox)
    : sandbox_(std::move(sandbox)), services_(sandbox_->services().services()) {}

OutsideServicesSystem& OutsideServicesSystem::Of(World& world) {
    if (auto* system = world.GetSystem<OutsideServicesSystem>()) return *system;
    // A call that comes too early fixes the default sandbox for this world, and a later Install
    // then throws.
    return Install(world, std::make_unique<ServicesSandbox>());
}

OutsideServicesSystem& OutsideServicesSystem::Install(World& world,
                                                      std::unique_ptr<ServicesSandbox> sandbox) {
    if (world.GetSystem<OutsideServicesSystem>())
        throw std::logic_error("The outside services of this world are already in place");
    return world.AddSystem<OutsideServicesSystem>(FramePhase::FrameStart, std::move(sandbox));
}

OutsideServicesSystem& OutsideServicesSystem::InstallShippedSandbox(
    World& world, const std::filesystem::path& dataFolder) {
    const Sdk::SandboxConfig config =
        Sdk::SandboxConfig::LoadOrDefaults(ServicesSandbox::DefaultConfigFile());
    return Install(world,
                   std::make_unique<ServicesSandbox>(config, dataFolder, ServicesSandbox::SHIPPED));
}

std::optional<std::string> OutsideServicesSystem::InstallSandboxProfile(
    World& world, const std::filesystem::path& dataFolder, const std::string& choice) {
    const ServicesSandbox::Profile profile = ServicesSandbox::FindProfile(choice);
    if (profile.name == ServicesSandbox::SHIPPED) {
        InstallShippedSandbox(world, dataFolder);
        return std::nullopt;
    }
    std::error_code error;
    // A file that cannot be checked counts as missing here, because the error code keeps exists
    // from throwing.
    if (!std::filesystem::exists(profile.file, error))
        return "There is no sandbox profile '" + ShortText::Of(choice) + "' (" +
               profile.file.string() + "); the profiles are: " + ProfileNames();
    try {
        // Loaded before Install, so a faulty profile leaves the world without a system and another
        // choice can still be installed. Only configuration errors become a message; the
        // logic_error of a second Install goes on to the caller.
        const Sdk::SandboxConfig config = Sdk::SandboxConfig::Load(profile.file);
        Install(world, std::make_unique<ServicesSandbox>(config, dataFolder, profile.name));
        return std::nullopt;
    } catch (const Sdk::SandboxConfigError& error) {
        return "The sandbox profile '" + ShortText::Of(choice) +
               "' cannot be used: " + error.what();
    }
}

// The outside services keep the device's clock: an open ad closes on time even while the
// social overlay stands the game's time still.
void OutsideServicesSystem::Run(World& world) {
    sandbox_->queue().DeliverDue(world.time().unscaledTime);
}

}  // namespace Orvane::SDK
