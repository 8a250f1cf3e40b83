/*
 * Answers the engine's Java calls with a chain of objects made afresh on request. FindClass hands
 * out a class; its members lead on to the activity, the package manager, the package list and a
 * package's record, or from the advertising-id client to its info object. The objects refer back
 * to this bridge's service and settings, so the bridge must outlive them. Those settings are its
 * own copy, in which only the reachability changes after construction.
 */
#include "sdk/sandbox/SandboxPlatformBridge.h"

#include <algorithm>

#include "sdk/sandbox/internal/SandboxBridgeObject.h"

namespace Sdk {
namespace {

// Java's binary name for a nested class uses a dollar sign: Info inside AdvertisingIdClient.
constexpr const char* ADVERTISING_ID_INFO_CLASS =
    "com.google.android.gms.ads.identifier.AdvertisingIdClient$Info";

// The result is a reference into `args`, valid only as long as that vector.
template <typename T>
const T& Argument(const std::vector<BridgeValue>& args, std::size_t count, std::size_t index,
                  const std::string& method) {
    // Comparing the count first keeps `index` within the list, and get_if gives null for a value
    // of another type, so both mistakes end in the same error. One string where an int32 is wanted
    // passes the count and fails on the type.
    const T* value = args.size() == count ? std::get_if<T>(&args[index]) : nullptr;
    if (!value)
        throw BridgeError("java.lang.NoSuchMethodError: " + method + " with these arguments");
    return *value;
}

void ExpectNoArguments(const std::vector<BridgeValue>& args, const std::string& method) {
    if (!args.empty())
        throw BridgeError("java.lang.NoSuchMethodError: " + method + " with arguments");
}

}  // namespace

SandboxPlatformBridge::SandboxPlatformBridge(RuntimePlatform platform,
                                             const SandboxConfig::Device& device, SandboxHost& host,
                                             Journal& journal)
    : platform_(platform), device_(device), service_("platform", host, journal) {}

std::shared_ptr<SandboxBridgeObject> SandboxPlatformBridge::MakeObject(
    const std::string& className) const {
    return std::make_shared<SandboxBridgeObject>(className, service_, device_.failingCalls);
}

BridgeObjectPtr SandboxPlatformBridge::FindClass(const std::string& className) {
    // Journaled ahead of the checks, so a lookup that fails still leaves its entry.
    service_.Record("FindClass", className);
    if (platform_ != RuntimePlatform::Android)
        throw BridgeError("There are no Java classes on this platform.");
    // The entry "FindClass" fails every lookup, whatever the class; member names in the same list
    // are checked by the objects themselves when used.
    if (std::find(device_.failingCalls.begin(), device_.failingCalls.end(), "FindClass") !=
        device_.failingCalls.end())
        throw BridgeError("FindClass " + className + " failed (sandbox setting)");

    if (className == PLAYER_ACTIVITY_CLASS) {
        auto playerClass = MakeObject(className);
        playerClass->AddField("currentActivity", MakeActivity());
        return playerClass;
    }
    if (className == ADVERTISING_ID_CLIENT_CLASS) {
        auto client = MakeObject(className);
        client->AddMethod("getAdvertisingIdInfo", [this](const std::vector<BridgeValue>& args) {
            const BridgeObjectPtr& context =
                Argument<BridgeObjectPtr>(args, 1, 0, "getAdvertisingIdInfo");
            // A null object pointer still passes the type check in Argument, so it has to be
            // caught before ClassName() is called on it.
            if (!context || context->ClassName() != ACTIVITY_CLASS)
                throw BridgeError("java.lang.IllegalArgumentException: a context is needed");
            return BridgeValue(MakeAdvertisingIdInfo());
        });
        return client;
    }
    throw BridgeError("java.lang.ClassNotFoundException: " + className);
}

BridgeObjectPtr SandboxPlatformBridge::MakeActivity() {
    auto activity = MakeObject(ACTIVITY_CLASS);
    activity->AddMethod("getPackageManager", [this](const std::vector<BridgeValue>& args) {
        ExpectNoArguments(args, "getPackageManager");
        return BridgeValue(MakePackageManager());
    });
    activity->AddMethod("finishAndRemoveTask", [this](const std::vector<BridgeValue>& args) {
        ExpectNoArguments(args, "finishAndRemoveTask");
        taskRemoved_ = true;
        return BridgeValue();
    });
    return activity;
}

BridgeObjectPtr SandboxPlatformBridge::MakePackageManager() {
    auto manager = MakeObject("android.content.pm.PackageManager");
    manager->AddMethod("getInstalledPackages", [this](const std::vector<BridgeValue>& args) {
        // The argument must be a single int32, but its value does not affect the list.
        Argument<std::int32_t>(args, 1, 0, "getInstalledPackages");
        return BridgeValue(MakePackageList());
    });
    return manager;
}

BridgeObjectPtr SandboxPlatformBridge::MakePackageList() {
    auto list = MakeObject("java.util.List");
    list->AddMethod("size", [this](const std::vector<BridgeValue>& args) {
        ExpectNoArguments(args, "size");
        return BridgeValue(static_cast<std::int32_t>(device_.installedPackages.size()));
    });
    list->AddMethod("get", [this](const std::vector<BridgeValue>& args) {
        const std::int32_t index = Argument<std::int32_t>(args, 1, 0, "get");
        // With two packages, 0 and 1 give a record, while -1 and 2 raise the error.
        if (index < 0 || static_cast<std::size_t>(index) >= device_.installedPackages.size())
            throw BridgeError("java.lang.IndexOutOfBoundsException: " + std::to_string(index));
        auto record = MakeObject("android.content.pm.PackageInfo");
        record->AddField("packageName", device_.installedPackages[static_cast<std::size_t>(index)]);
        return BridgeValue(BridgeObjectPtr(record));
    });
    return list;
}

BridgeObjectPtr SandboxPlatformBridge::MakeAdvertisingIdInfo() {
    // Raised while getAdvertisingIdInfo runs, so the client lookup succeeds and the call is
    // already journaled.
    if (!device_.advertisingId)
        throw BridgeError("java.io.IOException: the advertising-id service is not available");
    auto info = MakeObject(ADVERTISING_ID_INFO_CLASS);
    info->AddMethod("getId", [id = *device_.advertisingId](const std::vector<BridgeValue>& args) {
        ExpectNoArguments(args, "getId");
        return BridgeValue(id);
    });
    return info;
}

NetworkReachability SandboxPlatformBridge::InternetReachability() {
    service_.Record("InternetReachability");
    return device_.networkReachability;
}

void SandboxPlatformBridge::SetNetworkReachability(NetworkReachability reachability) {
    // Changes this bridge's copy, not the configuration it was made from; the next
    // InternetReachability call sees it.
    device_.networkReachability = reachability;
}

}  // namespace Sdk
