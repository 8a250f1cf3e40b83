// Gives the services layer the outside services of its world, and delivers the notifications
// those services left in their queue at the start of every frame, on the engine thread, once
// they are due in the world's game time.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/FrameSystem.h"
#include "sdk/OutsideServices.h"
#include "services/ServicesSandbox.h"

class World;

namespace Orvane::SDK {

class OutsideServicesSystem final : public FrameSystem {
public:
    explicit OutsideServicesSystem(std::unique_ptr<ServicesSandbox> sandbox);

    // The world's system. Used before Install, it sets up a sandbox with default behaviour.
    static OutsideServicesSystem& Of(World& world);
    // Puts the run's sandbox in place; call before anything uses the services (once).
    static OutsideServicesSystem& Install(World& world, std::unique_ptr<ServicesSandbox> sandbox);
    // The sandbox as assets/sandbox.json describes it (its defaults, with one error line, when
    // the file is faulty), journaling into the data folder.
    static OutsideServicesSystem& InstallShippedSandbox(World& world,
                                                        const std::filesystem::path& dataFolder);
    // The sandbox as the profile `choice` describes it (ServicesSandbox::FindProfile), journaling
    // into the data folder. The shipped profile falls back as above; a chosen profile that is
    // missing or faulty installs nothing and returns the message for the tester.
    static std::optional<std::string> InstallSandboxProfile(World& world,
                                                            const std::filesystem::path& dataFolder,
                                                            const std::string& choice);

    // Every pointer is set.
    const Sdk::OutsideServices& services() const { return services_; }
    ServicesSandbox& sandbox() { return *sandbox_; }

    void Run(World& world) override;

private:
    std::unique_ptr<ServicesSandbox> sandbox_;
    Sdk::OutsideServices services_;
};

}  // namespace Orvane::SDK
