/*
 * Checks when remote configs become readable, how events are journaled and how the tracking answer
 * reaches its listener. Timed answers travel through the frame queue, so those tests look one
 * frame before the due time and again on it. Event calls need no queue step: their journal entries
 * are read straight after the calls.
 */
#include <memory>
#include <string>

#include "SandboxFixture.h"

namespace Sdk {
namespace {

TEST_F(SandboxFixture, RemoteConfigsBecomeReadyTheirSetTimeAfterTheStart) {
    config.productAnalytics.remoteConfigsReadyAfter = 2;
    config.productAnalytics.remoteConfigs = {{"int_interval", "60"}};
    ProductAnalyticsSdk& analytics = sandbox().productAnalytics();
    int updates = 0;
    analytics.OnRemoteConfigsUpdated.AddListener([&] {
        ++updates;
        EXPECT_TRUE(analytics.IsRemoteConfigsReady()) << "ready by the time of the update";
    });

    // Starting at 1 s separates time since Initialize from time since the services were made. The
    // configs are due at 1 + 2 = 3 s; a delay counted from zero would end at 2 s and fail the
    // check at 3 s less one frame.
    RunUntil(1);
    analytics.Initialize();  // at 1
    RunUntil(3 - FRAME);
    EXPECT_FALSE(analytics.IsRemoteConfigsReady());
    // Before they are ready, a configured key reads like an unknown one, so nullopt alone does not
    // tell the two apart.
    EXPECT_EQ(analytics.GetRemoteConfigsValueAsString("int_interval"), std::nullopt);
    RunUntil(3);
    EXPECT_TRUE(analytics.IsRemoteConfigsReady());
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(analytics.GetRemoteConfigsValueAsString("int_interval"), "60");
    EXPECT_EQ(analytics.GetRemoteConfigsValueAsString("absent"), std::nullopt);
    // Runs well past the due time to show that the update is announced once and not repeated.
    RunUntil(10);
    EXPECT_EQ(updates, 1);
}

TEST_F(SandboxFixture, EventsReachTheJournalWithTheirArgumentsInOrder) {
    ProductAnalyticsSdk& analytics = sandbox().productAnalytics();
    analytics.AddProgressionEvent(ProgressionStatus::Start, "Level_1");
    analytics.AddProgressionEvent(ProgressionStatus::Complete, "Level_3", "revenue", "0.0123");
    analytics.AddAdEvent(AdAction::RewardReceived, AdType::RewardedVideo, "sandbox", "Helper", 0);

    const auto progression = journal.Find("productAnalytics", "AddProgressionEvent");
    ASSERT_EQ(progression.size(), 2u);
    // Arguments left out of the call leave no placeholder: this entry has two elements, the next
    // one four. Enum values are journaled by name.
    EXPECT_EQ(progression[0].args, nlohmann::ordered_json::array({"Start", "Level_1"}));
    EXPECT_EQ(progression[1].args,
              nlohmann::ordered_json::array({"Complete", "Level_3", "revenue", "0.0123"}));
    EXPECT_EQ(
        journal.Find("productAnalytics", "AddAdEvent").at(0).args,
        nlohmann::ordered_json::array({"RewardReceived", "RewardedVideo", "sandbox", "Helper", 0}));
}

// Keeps the name of the last method called. An empty answer means that none has been called yet.
class AnswerRecorder : public TrackingAuthorizationListener {
public:
    void OnNotDetermined() override { answer = "notDetermined"; }
    void OnRestricted() override { answer = "restricted"; }
    void OnDenied() override { answer = "denied"; }
    void OnAuthorized() override { answer = "authorized"; }
    std::string answer;
};

class TrackingAnswerTest
    : public SandboxFixture,
      public ::testing::WithParamInterface<std::pair<TrackingAnswer, const char*>> {};

TEST_P(TrackingAnswerTest, TheScriptedAnswerReachesItsListenerMethodAfterTheLatency) {
    config.productAnalytics.trackingAnswer = GetParam().first;
    config.productAnalytics.trackingAnswerLatency = 1;
    // The test keeps its own shared pointer, so the recorder can still be read after the service
    // has finished with it.
    auto listener = std::make_shared<AnswerRecorder>();
    sandbox().productAnalytics().RequestTrackingAuthorization(listener);
    RunUntil(1 - FRAME);
    EXPECT_EQ(listener->answer, "");
    RunUntil(1);
    EXPECT_EQ(listener->answer, GetParam().second);
}

// Each answer is paired with the text its own listener method records, so a swapped mapping fails.
INSTANTIATE_TEST_SUITE_P(Answers, TrackingAnswerTest,
                         ::testing::Values(std::pair{TrackingAnswer::NotDetermined,
                                                     "notDetermined"},
                                           std::pair{TrackingAnswer::Restricted, "restricted"},
                                           std::pair{TrackingAnswer::Denied, "denied"},
                                           std::pair{TrackingAnswer::Authorized, "authorized"}));

}  // namespace
}  // namespace Sdk
