/*
 * Asks the platform bridge for the advertising id in steps: it takes the current activity, passes
 * it to the id client, and reads the id from the returned info object. Both public methods follow
 * this one path.
 */
#include "services/Utils.h"

#include <exception>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "services/OutsideServicesSystem.h"

std::optional<std::string> Utils::GetAdvertisingID() { return GetAndroidAdID(); }

std::optional<std::string> Utils::GetAndroidAdID() {
    // The try covers the whole chain, so a standard exception from any step, including the world
    // lookup, ends as one error line and an empty result.
    try {
        Sdk::PlatformBridge& platform =
            *Orvane::SDK::OutsideServicesSystem::Of(World::Current()).services().platform;
        Sdk::BridgeObjectPtr playerActivity =
            platform.FindClass(Sdk::PlatformBridge::PLAYER_ACTIVITY_CLASS);
        auto activity = playerActivity->Get<Sdk::BridgeObjectPtr>("currentActivity");
        Sdk::BridgeObjectPtr client =
            platform.FindClass(Sdk::PlatformBridge::ADVERTISING_ID_CLIENT_CLASS);
        auto info = client->Call<Sdk::BridgeObjectPtr>("getAdvertisingIdInfo", activity);
        return info->Call<std::string>("getId");
    } catch (const std::exception& failure) {
        Log::Error("ORVANESDK Failed to retrieve Android advertising ID: {}", failure.what());
        return std::nullopt;
    }
}
