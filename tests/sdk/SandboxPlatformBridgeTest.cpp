/*
 * Follows the sandbox's Java-like objects from a class to the activity and on to plain values, and
 * compares the results with config.device. The services are built on the first platform() call, so
 * tests that change config do it before that. The journal shows which calls were made and with
 * what arguments. Failures are expected as BridgeError, whether the cause is a missing advertising
 * id, a scripted failing call, an unknown name or the iPhone platform.
 */
#include <string>
#include <vector>

#include "SandboxFixture.h"

namespace Sdk {
namespace {

class SandboxPlatformBridgeTest : public SandboxFixture {
protected:
    // Reads currentActivity afresh on each call, and each read is journaled. A test that counts
    // those entries has to count its uses of this helper.
    BridgeObjectPtr Activity() {
        return platform()
            .FindClass(PlatformBridge::PLAYER_ACTIVITY_CLASS)
            ->Get<BridgeObjectPtr>("currentActivity");
    }

    // The walk the installed-app listing makes, stopping at the first failure.
    std::vector<std::string> InstalledPackages(std::vector<std::string>& names) {
        // Names are added to the caller's vector as they are read, so whatever was gathered before
        // an exception can still be inspected; the return value alone would be lost.
        BridgeObjectPtr list = Activity()
                                   ->Call<BridgeObjectPtr>("getPackageManager")
                                   ->Call<BridgeObjectPtr>("getInstalledPackages", 0);
        const auto count = list->Call<std::int32_t>("size");
        for (std::int32_t i = 0; i < count; ++i)
            names.push_back(list->Call<BridgeObjectPtr>("get", i)->Get<std::string>("packageName"));
        return names;
    }

    SandboxPlatformBridge& platform() { return sandbox().platform(); }
};

TEST_F(SandboxPlatformBridgeTest, TheAdvertisingIdComesThroughTheClientWithTheActivity) {
    config.device.advertisingId = "ad-id-1";
    BridgeObjectPtr info = platform()
                               .FindClass(PlatformBridge::ADVERTISING_ID_CLIENT_CLASS)
                               ->Call<BridgeObjectPtr>("getAdvertisingIdInfo", Activity());
    EXPECT_EQ(info->Call<std::string>("getId"), "ad-id-1");

    const auto calls = journal.Find("platform", "getAdvertisingIdInfo");
    ASSERT_EQ(calls.size(), 1u);
    // An object argument is journaled as its class name.
    EXPECT_EQ(calls[0].args, nlohmann::ordered_json::array({"android.app.Activity"}));
    EXPECT_EQ(journal.Find("platform", "currentActivity").size(), 1u);
}

TEST_F(SandboxPlatformBridgeTest, WithoutAnAdvertisingIdTheLookupFails) {
    config.device.advertisingId = std::nullopt;
    // Finding the class must succeed even without an id, so it stands outside EXPECT_THROW; the
    // failure belongs to the lookup call.
    BridgeObjectPtr client = platform().FindClass(PlatformBridge::ADVERTISING_ID_CLIENT_CLASS);
    EXPECT_THROW(client->Call<BridgeObjectPtr>("getAdvertisingIdInfo", Activity()), BridgeError);
}

TEST_F(SandboxPlatformBridgeTest, ThePackageManagerListsTheInstalledPackagesInOrder) {
    config.device.installedPackages = {"com.example.one", "com.example.two", "com.example.three"};
    std::vector<std::string> names;
    InstalledPackages(names);
    EXPECT_EQ(names, config.device.installedPackages);
    EXPECT_EQ(journal.Find("platform", "getInstalledPackages").at(0).args,
              nlohmann::ordered_json::array({0}));
}

TEST_F(SandboxPlatformBridgeTest, AFailingCallStopsTheWalkWhereItFails) {
    config.device.installedPackages = {"com.example.one", "com.example.two"};
    // packageName is a field read with Get, so a scripted failure applies to field reads as well
    // as to method calls. The listing, its size and the first get still work; the first read then
    // throws before push_back runs, which leaves names empty although two packages are set.
    config.device.failingCalls = {"packageName"};
    std::vector<std::string> names;
    EXPECT_THROW(InstalledPackages(names), BridgeError);
    EXPECT_TRUE(names.empty());
    EXPECT_THROW(platform().FindClass("com.example.Missing"), BridgeError);
    EXPECT_THROW(Activity()->Call<void>("noSuchMethod"), BridgeError);
}

TEST_F(SandboxPlatformBridgeTest, OnIPhoneThereAreNoJavaClasses) {
    // Has to precede the first platform() call, which builds the services.
    config.platform = RuntimePlatform::IPhone;
    EXPECT_EQ(platform().Platform(), RuntimePlatform::IPhone);
    EXPECT_THROW(platform().FindClass(PlatformBridge::PLAYER_ACTIVITY_CLASS), BridgeError);
}

TEST_F(SandboxPlatformBridgeTest, TheActivityRemovesItsTaskAndReachabilityFollowsTheDevice) {
    EXPECT_FALSE(platform().taskRemoved());
    Activity()->Call<void>("finishAndRemoveTask");
    EXPECT_TRUE(platform().taskRemoved());
    EXPECT_EQ(journal.Find("platform", "finishAndRemoveTask").size(), 1u);

    EXPECT_EQ(platform().InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    // Changed on the running bridge, not in config, and visible to the next query without a frame
    // step.
    platform().SetNetworkReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(platform().InternetReachability(), NetworkReachability::NotReachable);
}

}  // namespace
}  // namespace Sdk
