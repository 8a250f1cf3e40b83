// A run of the services on this machine for tests: a world whose build list has the scenes the
// services look at (0 loading, 1 character choice, 2 farm, 3 a further scene), the sandbox with
// a behaviour the test sets before first use, settings with known identifiers and tokens, a
// saved-state file that survives a restart, and the log captured.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "sdk/sandbox/SandboxConfig.h"
#include "services/OutsideServicesSystem.h"
#include "services/ServicesSandbox.h"
#include "services/ServicesSettings.h"

namespace Orvane::SDK {

class OrvaneSDKIronSourceManager;

class ServicesFixture : public ::testing::Test {
public:
    // Exactly representable, so that summed frame times are exact.
    static constexpr float FRAME = 0.25f;
    static constexpr int LOADING = 0, CHOICE = 1, FARM = 2, MEADOW = 3;

protected:
    ServicesFixture();
    ~ServicesFixture() override;

    // The settings every test runs with: known ad units, tokens "tk" + role.
    static ServicesSettings TestSettings();

    World& world() { return *world_; }
    // The run's sandbox, made from `config` on first use.
    ServicesSandbox& sandbox();
    Sdk::Journal& journal() { return sandbox().journal(); }
    std::vector<Sdk::Journal::Entry> Calls(std::string_view service, std::string_view call) {
        return journal().Find(service, call);
    }

    // Builds objects outside a scene load (they wake at once); the sandbox is put in place first.
    void Build(const std::function<void()>& builder);
    // The ad manager built on its own with the Android identifiers of TestSettings, set up by
    // `configure` (when given) and, unless told not to, with the lifetime-value collector.
    OrvaneSDKIronSourceManager& BuildAdManager(
        const std::function<void(OrvaneSDKIronSourceManager&)>& configure = {},
        bool withCollector = true);
    void Step(int frames = 1);
    void RunFor(double seconds);
    // Runs frames until `done` holds, at most `seconds`; false if it never did.
    bool RunUntil(const std::function<bool()>& done, double seconds);
    // Loads the scene and runs the frame in which it opens.
    void Load(int index);

    // Ends the run (the store is made durable) and starts a new one on the same saved state,
    // with a fresh sandbox from `config`.
    void Restart();

    // Texts of the captured lines, in order.
    std::vector<std::string> LogTexts() const;
    int CountLines(std::string_view fragment) const {
        return static_cast<int>(log.Matching(fragment).size());
    }

    Sdk::SandboxConfig config;
    Log::Capture log;
    // What each scene's build does, besides nothing.
    std::array<std::function<void(World&)>, 4> sceneBuilders;
    // Game time at which each scene was last built.
    std::array<double, 4> sceneBuiltAt{-1, -1, -1, -1};

private:
    void MakeWorld();

    std::filesystem::path saveFile_;
    std::unique_ptr<World> world_;
};

// Each fragment found in a later line than the one before; names the first one missing.
::testing::AssertionResult InOrder(const std::vector<std::string>& lines,
                                   const std::vector<std::string>& fragments);

}  // namespace Orvane::SDK
