/*
 * Covers how the sandbox's services start and how a failed start is reported. A table drives five
 * services through one test that first changes the configuration and then starts the service, an
 * order that matters because the services are built from config on first use. Other tests take
 * outcomes that arrive by callback and step the queue to the configured latency before reading
 * them. The attribution test checks which arguments reach the journal and in what order.
 */
#include <functional>
#include <string>

#include "SandboxFixture.h"
#include "sdk/SdkError.h"

namespace Sdk {
namespace {

// Each outside service whose start the configuration can make throw.
struct ThrowCase {
    // The service and call texts are the keys used to look up the journal. The service text also
    // names the test, so it has to be unique in the table.
    const char* service;
    const char* call;
    std::function<void(SandboxConfig&)> configure;
    std::function<void(SandboxServices&)> start;
};

class SandboxStartThrowTest : public SandboxFixture,
                              public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(SandboxStartThrowTest, AStartSetToThrowRaisesSdkErrorAndIsStillJournaled) {
    GetParam().configure(config);
    // sandbox() is evaluated inside the macro, after configure has run, so the services are built
    // from the changed settings.
    EXPECT_THROW(GetParam().start(sandbox()), SdkError);
    EXPECT_EQ(journal.Find(GetParam().service, GetParam().call).size(), 1u);
    // Steps on for 5 s so that anything the failed start might have left in the queue would be
    // delivered within the test.
    RunUntil(5);
}

INSTANTIATE_TEST_SUITE_P(
    Services, SandboxStartThrowTest,
    ::testing::Values(
        ThrowCase{"adMediation", "Init",
                  [](SandboxConfig& c) { c.adMediation.initFailure = InitFailure::Throw; },
                  [](SandboxServices& s) { s.adMediation().Init("key", "user"); }},
        ThrowCase{"adQuality", "Initialize",
                  [](SandboxConfig& c) { c.adQuality.initFailure = InitFailure::Throw; },
                  [](SandboxServices& s) {
                      s.adQuality().Initialize("key", {"user", nullptr});
                  }},
        ThrowCase{"productAnalytics", "Initialize",
                  [](SandboxConfig& c) { c.productAnalytics.initFailure = InitFailure::Throw; },
                  [](SandboxServices& s) { s.productAnalytics().Initialize(); }},
        ThrowCase{"attribution", "InitSdk",
                  [](SandboxConfig& c) { c.attribution.initFailure = InitFailure::Throw; },
                  [](SandboxServices& s) { s.attribution().InitSdk({}); }},
        ThrowCase{"social", "Init",
                  [](SandboxConfig& c) { c.social.initFailure = InitFailure::Throw; },
                  [](SandboxServices& s) { s.social().Init([] {}, [](bool) {}); }}),
    [](const auto& info) { return std::string(info.param.service); });

// Folds both callbacks into one text: "success", or the error's name, a colon and the message. An
// empty outcome means that no answer has come.
class AdQualityRecorder : public AdQualityInitCallback {
public:
    void OnInitSuccess() override { outcome = "success"; }
    void OnInitFailed(AdQualityInitError error, const std::string& message) override {
        outcome = std::string(Name(error)) + ": " + message;
    }
    std::string outcome;
};

TEST_F(SandboxFixture, TheAdQualityCallbackHearsTheOutcomeAfterTheLatency) {
    config.adQuality.initLatency = 0.25;
    auto started = std::make_shared<AdQualityRecorder>();
    auto noKey = std::make_shared<AdQualityRecorder>();
    sandbox().adQuality().Initialize("key", {"user", started});
    EXPECT_EQ(started->outcome, "");
    RunUntil(0.25);
    EXPECT_EQ(started->outcome, "success");

    // A second start on the same service does not throw; its refusal comes through the callback
    // passed with that call.
    sandbox().adQuality().Initialize("", {"user", noKey});
    RunUntil(1);
    // rfind with position 0 can only match at the start, so this is a prefix test that leaves the
    // rest of the message free.
    EXPECT_EQ(noKey->outcome.rfind("AlreadyInitialized", 0), 0u) << noKey->outcome;
    // at(0) picks the first of the two starts. The callback is not among the journaled arguments.
    EXPECT_EQ(journal.Find("adQuality", "Initialize").at(0).args,
              nlohmann::ordered_json::array({"key", "user"}));
}

TEST_F(SandboxFixture, AnAdQualityStartSetToFailAnswersWithItsFailure) {
    // Unlike InitFailure::Throw, this setting lets Initialize return normally and sends the
    // failure to the callback.
    config.adQuality.initFailure = InitFailure::Callback;
    auto recorder = std::make_shared<AdQualityRecorder>();
    sandbox().adQuality().Initialize("key", {"user", recorder});
    RunUntil(1);
    EXPECT_EQ(recorder->outcome.rfind("InternalError: ", 0), 0u) << recorder->outcome;
}

// A scripted failure and whether the service should count as initialized afterwards.
struct SocialCase {
    InitFailure failure;
    bool initialized;
};

class SandboxSocialTest : public SandboxFixture,
                          public ::testing::WithParamInterface<SocialCase> {};

TEST_P(SandboxSocialTest, TheStartCompletesAfterItsLatencyAndReportsWhetherItWorked) {
    config.social.initFailure = GetParam().failure;
    config.social.initLatency = 0.25;
    SocialSdk& social = sandbox().social();
    bool completed = false;
    std::vector<bool> shown;
    social.Init([&] { completed = true; }, [&](bool isGameShown) { shown.push_back(isGameShown); });
    EXPECT_FALSE(completed);
    RunUntil(0.25);
    // Completion is reported in the failing case too, so the callback does not show success;
    // IsInitialized does.
    EXPECT_TRUE(completed);
    EXPECT_EQ(social.IsInitialized(), GetParam().initialized);

    // Both changes are made before a frame passes. They must arrive later, one by one and in this
    // order, rather than merge into the final state, and this holds after a failed start as well.
    sandbox().social().SetGameShown(false);
    sandbox().social().SetGameShown(true);
    EXPECT_TRUE(shown.empty());
    RunUntil(0.5);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SandboxSocialTest,
                         ::testing::Values(SocialCase{InitFailure::None, true},
                                           SocialCase{InitFailure::Callback, false}));

TEST_F(SandboxFixture, AttributionCallsKeepTheirArgumentsAndPartnerParameterOrder) {
    AttributionSdk& attribution = sandbox().attribution();
    attribution.InitSdk({"apptoken", AttributionEnvironment::Production, "social-id", true});
    AttributionEvent event("abc123");
    event.callbackId = "0f8fad5b-d9cb-469f-a165-70867728950e";
    event.deduplicationId = "level_started_1700000000_0f8fad5b-d9cb-469f-a165-70867728950e";
    event.AddPartnerParameter("name", "level_started");
    event.AddPartnerParameter("level_name", "Level_1");
    // This name would come first in a sorted container. Expecting it last below proves that
    // parameters keep the order in which they were added.
    event.AddPartnerParameter("a_first", "sorted last");
    attribution.TrackEvent(event);
    attribution.TrackAdRevenue({"mediation_sdk", 0.012, "USD", "sandbox", "unit", "Default"});

    using Json = nlohmann::ordered_json;
    EXPECT_EQ(journal.Find("attribution", "InitSdk").at(0).args,
              Json::array({"apptoken", "production", "social-id", true}));
    // Held as a copy, so the indexing below does not depend on how long the result of Find lives.
    const Json tracked = journal.Find("attribution", "TrackEvent").at(0).args;
    EXPECT_EQ(tracked[0], "abc123");
    EXPECT_EQ(tracked[1], event.callbackId);
    EXPECT_EQ(tracked[2], *event.deduplicationId);
    // Each parameter is a two-element array inside an outer array, which makes the comparison
    // depend on order.
    EXPECT_EQ(tracked[3], Json::array({Json::array({"name", "level_started"}),
                                       Json::array({"level_name", "Level_1"}),
                                       Json::array({"a_first", "sorted last"})}));
    EXPECT_EQ(journal.Find("attribution", "TrackAdRevenue").at(0).args,
              Json::array({"mediation_sdk", 0.012, "USD", "sandbox", "unit", "Default"}));
}

}  // namespace
}  // namespace Sdk
