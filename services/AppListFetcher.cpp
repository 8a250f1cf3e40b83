/*
 * Follows Android's own object chain through the platform bridge, from the current activity to its
 * package manager to the package list, then reads that list entry by entry.
 */
#include "services/AppListFetcher.h"

#include <cstdint>
#include <string>

#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "services/OutsideServicesSystem.h"

void AppListFetcher::Start() { GetInstalledApps(); }

void AppListFetcher::GetInstalledApps() {
    Log::Info("[AppListFetcher] Getting installed apps...");
    // The bridge handles are released when they go out of scope, also after a failure.
    Sdk::BridgeObjectPtr playerActivity =
        Orvane::SDK::OutsideServicesSystem::Of(world()).services().platform->FindClass(
            Sdk::PlatformBridge::PLAYER_ACTIVITY_CLASS);
    auto activity = playerActivity->Get<Sdk::BridgeObjectPtr>("currentActivity");
    auto packageManager = activity->Call<Sdk::BridgeObjectPtr>("getPackageManager");
    // Flag 0 asks for the basic package records without optional details; the explicit 32-bit type
    // matches Java's int.
    auto packages =
        packageManager->Call<Sdk::BridgeObjectPtr>("getInstalledPackages", std::int32_t{0});
    const auto count = packages->Call<std::int32_t>("size");
    for (std::int32_t index = 0; index < count; ++index) {
        // Declared inside the loop so that each record's handle is released before the next is
        // fetched.
        auto record = packages->Call<Sdk::BridgeObjectPtr>("get", index);
        Log::Info("[AppListFetcher] Installed Package: {}",
                  record->Get<std::string>("packageName"));
    }
}
