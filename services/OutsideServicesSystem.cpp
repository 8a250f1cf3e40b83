#include "services/OutsideServicesSystem.h"

#include <stdexcept>

#include "engine/core/World.h"

namespace Orvane::SDK {

OutsideServicesSystem::OutsideServicesSystem(std::unique_ptr<ServicesSandbox> sandbox)
    : sandbox_(std::move(sandbox)), services_(sandbox_->services().services()) {}

OutsideServicesSystem& OutsideServicesSystem::Of(World& world) {
    if (auto* system = world.GetSystem<OutsideServicesSystem>()) return *system;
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
    return Install(world, std::make_unique<ServicesSandbox>(config, dataFolder));
}

// The outside services keep the device's clock: an open ad closes on time even while the
// social overlay stands the game's time still.
void OutsideServicesSystem::Run(World& world) {
    sandbox_->queue().DeliverDue(world.time().unscaledTime);
}

}  // namespace Orvane::SDK
