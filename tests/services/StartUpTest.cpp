// The start of a run as the outside services and the log see it: consent first, then the
// analytics, ad-mediation, social and attribution starts in order, the completion, and the
// bounded retry when the completion fails.
//
// [SECTION] index
// - The fixture: the loading scene with the services
// - The start in order, with and without consent
// - Failing steps and the completion's retries
// - Missing managers, an empty token, the iPhone's tracking answer
// - Impression revenue
#include <gmock/gmock.h>

#include <stdexcept>

#include "services/AdjustLtvCollector.h"
#include "services/OrvaneRemoteConfigsManager.h"
#include "services/OrvaneSDKEventsManager.h"
#include "services/OrvaneSDKInternetChecker.h"
#include "services/OrvaneTrackingManager.h"
#include "services/ServicesScene.h"
#include "tests/services/ServicesFixture.h"

namespace Orvane::SDK {
namespace {

using ::testing::ElementsAre;

// Shared by the start-up tests: runs the loading scene and notes when its completion is called and
// whether it should fail.
class StartUpTest : public ServicesFixture {
protected:
    // The loading scene with the services; the completion is recorded with its game time.
    void StartServices() {
        // The builder must be set before Load, which runs the frame that opens the scene. The time
        // is noted before the throw, so failed completions count in finishedAt too.
        sceneBuilders[LOADING] = [this](World& world) {
            ServicesScene::BuildServiceObjects(world, [this] {
                finishedAt.push_back(worldTime());
                if (failingCompletions > 0) {
                    --failingCompletions;
                    throw std::runtime_error("the farm could not be opened");
                }
            });
        };
        Load(LOADING);
    }
    double worldTime() { return world().time().time; }
    // The moment the start-up asks whether ads may be requested stands for the consent outcome; -1
    // means it was not asked.
    double ConsentOutcomeTime() {
        auto calls = Calls("consent", "CanRequestAds");
        return calls.empty() ? -1 : calls.front().time;
    }
    // Runs until the first completion (consent comes after the form's latency).
    void RunUntilFinished() {
        // A fatal assertion leaves only this helper, not the calling test, so tests that read
        // finishedAt[0] assert its size first.
        ASSERT_TRUE(RunUntil([this] { return !finishedAt.empty(); }, 30)) << "no completion";
    }

    // Game time of each completion, failed ones included, in order.
    std::vector<double> finishedAt;
    // How many of the coming completions throw; counts down with each failure.
    int failingCompletions = 0;
};

TEST_F(StartUpTest, WithConsentTheServicesStartInOrderAfterTheConsentAndFinishOnce) {
    StartServices();
    RunUntilFinished();
    // Time for a wrong second completion to show up before the count is checked.
    RunFor(5);

    EXPECT_TRUE(
        InOrder(LogTexts(), {
                                "[OrvaneSDK]: Initializing Tracking for Android",
                                "[OrvaneSDK]: Privacy Accepted: True",
                                "[OrvaneSDK]: Initializing Tracking...",
                                "ORVANESDK GameAnalyticsSDKInitializer Initialize",
                                "[OrvaneSDK]: Game Analytics initialized.",
                                "[OrvaneSDK]: Advertising ID: 5c3e1a0e-7b7f-4c1e-9d7a-2f4b8e6a1c90",
                                "ORVANESDK Initiating ironSource SDK with appKey: app-key-android",
                                "[OrvaneSDK]: IronSource SDK initialized successfully.",
                                "[OrvaneSDK]: Facebook SDK initialized successfully.",
                                "[OrvaneSDK]: Adjust SDK initialized successfully.",
                                "[OrvaneSDK]: SDKs initialized successfully.",
                                "OrvaneSDK User consent status: Obtained | Can request ads: True",
                            }));
    ASSERT_EQ(finishedAt.size(), 1u);
    // Exact equality means that no frame passes between the consent answer and the completion: the
    // steps run one after another within a single frame.
    EXPECT_EQ(finishedAt[0], ConsentOutcomeTime()) << "in the same call chain as the consent";

    // Nothing but the ad-quality start comes before the consent outcome.
    const double consent = ConsentOutcomeTime();
    // Entries with the same time as the consent are left out here, since the other starts happen
    // in that very frame.
    for (const Sdk::Journal::Entry& entry : journal().entries()) {
        if (entry.time < consent) {
            EXPECT_TRUE(entry.service == "consent" || entry.service == "adQuality")
                << entry.service << " " << entry.call << " before the consent outcome";
        }
    }
    // A lambda that returns a value cannot use a fatal assertion, so a missing call is reported as
    // a failure and -1 is returned instead of reading an empty list.
    auto first = [this](std::string_view service, std::string_view call) {
        auto calls = Calls(service, call);
        EXPECT_FALSE(calls.empty()) << service << " " << call;
        return calls.empty() ? -1.0 : calls.front().time;
    };
    EXPECT_EQ(first("productAnalytics", "Initialize"), consent);
    EXPECT_EQ(first("adMediation", "Init"), consent);
    EXPECT_EQ(first("social", "Init"), consent);
    EXPECT_EQ(first("attribution", "InitSdk"), consent);
    // The four starts after the consent share one time, so times cannot show their order; the
    // order of the journal's entries does. The ad-quality start stands first because it comes
    // before the consent.
    std::vector<std::string> starts;
    for (const Sdk::Journal::Entry& entry : journal().entries())
        if (entry.call == "Initialize" || entry.call == "Init" || entry.call == "InitSdk")
            starts.push_back(entry.service);
    EXPECT_THAT(starts, ElementsAre("adQuality", "productAnalytics", "adMediation", "social",
                                    "attribution"));
    auto consentFlag = Calls("adMediation", "SetConsent");
    ASSERT_EQ(consentFlag.size(), 1u);
    EXPECT_EQ(consentFlag[0].args[0], true);
    auto attribution = Calls("attribution", "InitSdk");
    EXPECT_EQ(attribution[0].args[0], "apptoken1234");
    // The attribution start is also given the social service's app id, so the two settings are
    // tied together.
    EXPECT_EQ(attribution[0].args[2], "social-app-id");
    EXPECT_TRUE(log.Contains("Initialized the Facebook SDK"));
    EXPECT_EQ(Calls("social", "ActivateApp").size(), 1u);
}

TEST_F(StartUpTest, TheServiceObjectsOutliveTheLoadingSceneOnceEachAndTheSequencerDoesNot) {
    StartServices();
    RunUntilFinished();
    // Two further loads give objects the chance to be lost or built twice. A count of exactly one
    // rules out both, while the tracking manager must go with the loading scene.
    Load(FARM);
    Load(MEADOW);
    EXPECT_EQ(world().FindObjectsOfType<OrvaneSDKInternetChecker>().size(), 1u);
    EXPECT_EQ(world().FindObjectsOfType<OrvaneSDKAdjustInitializer>().size(), 1u);
    EXPECT_EQ(world().FindObjectsOfType<OrvaneSDKFacebookSDKInitializer>().size(), 1u);
    EXPECT_EQ(world().FindObjectsOfType<OrvaneSDKGameAnalyticsSDKInitializer>().size(), 1u);
    EXPECT_EQ(world().FindObjectsOfType<OrvaneSDKIronSourceManager>().size(), 1u);
    EXPECT_EQ(world().FindObjectsOfType<OrvaneSDKEventsManager>().size(), 1u);
    EXPECT_EQ(world().FindObjectsOfType<AdjustLtvCollector>().size(), 1u);
    EXPECT_EQ(world().FindObjectsOfType<OrvaneRemoteConfigsManager>().size(), 1u);
    EXPECT_TRUE(world().FindObjectsOfType<OrvaneTrackingManager>().empty());
    // One start across three scenes shows that the surviving objects do not start their service
    // again.
    EXPECT_EQ(Calls("adQuality", "Initialize").size(), 1u);
}

TEST_F(StartUpTest, TheSocialTrackingSwitchChangesNothingTheServicesOrTheLogSee) {
    StartServices();
    RunUntilFinished();
    auto& social = *world().FindObjectOfType<OrvaneSDKFacebookSDKInitializer>();
    // Both counts are taken just before the switch and compared with no frame in between, so
    // nothing else can add a call or a line.
    const std::size_t calls = journal().entries().size();
    const std::size_t lines = log.lines().size();
    social.SetTracking(true);
    social.SetTracking(false);
    EXPECT_EQ(journal().entries().size(), calls);
    EXPECT_EQ(log.lines().size(), lines);
}

TEST_F(StartUpTest, WhileTheSocialServiceCoversTheGameGameTimeStandsStill) {
    StartServices();
    RunUntilFinished();
    RunFor(1);  // its start has completed
    // The loading scene is left first, so the pause must be handled by something that outlives it.
    Load(FARM);
    sandbox().services().social().SetGameShown(false);
    // The sandbox's notification arrives with a frame, so the time scale is read only after one
    // has run.
    Step();
    EXPECT_EQ(world().time().timeScale, 0.0f);
    sandbox().services().social().SetGameShown(true);
    Step();
    EXPECT_EQ(world().time().timeScale, 1.0f) << "also after the loading scene has gone";
}

// One way of not getting consent. The function pointer accepts only lambdas without captures, so a
// case can change nothing but the configuration it is handed.
struct NoConsentCase {
    const char* name;
    void (*configure)(Sdk::SandboxConfig&);
    const char* errorLine;  // or empty
};

// Runs the same expectations for a refusal and for two technical failures, as all three must end
// in a start without consent.
class NoConsentTest : public StartUpTest, public ::testing::WithParamInterface<NoConsentCase> {};

TEST_P(NoConsentTest, TheServicesStillStartWithConsentFalseAndTheAdvertisingIdIsReadButNotLogged) {
    // Must come before StartServices, whose first frame creates the sandbox from this
    // configuration.
    GetParam().configure(config);
    StartServices();
    RunUntilFinished();

    std::vector<std::string> expected;
    // Reads the first character: an empty text starts with the terminating zero and adds no
    // expectation, as for a plain refusal, which logs no error.
    if (*GetParam().errorLine) expected.push_back(GetParam().errorLine);
    for (const char* line :
         {"[OrvaneSDK]: Privacy Accepted: False", "[OrvaneSDK]: Initializing Tracking...",
          "[OrvaneSDK]: Game Analytics initialized.",
          "[OrvaneSDK]: Consent not accepted or Advertising ID unavailable.",
          "[OrvaneSDK]: IronSource SDK initialized successfully.",
          "[OrvaneSDK]: Facebook SDK initialized successfully.",
          "[OrvaneSDK]: Adjust SDK initialized successfully.",
          "[OrvaneSDK]: SDKs initialized successfully."})
        expected.push_back(line);
    EXPECT_TRUE(InOrder(LogTexts(), expected));
    // The colon matters: the expected line "Advertising ID unavailable." has none and so does not
    // match.
    EXPECT_FALSE(log.Contains("Advertising ID: ")) << "the id is there, but not logged";
    EXPECT_EQ(Calls("platform", "getId").size(), 1u) << "the id is read whatever the consent";
    auto consentFlag = Calls("adMediation", "SetConsent");
    ASSERT_EQ(consentFlag.size(), 1u);
    // The refusal is passed on as an explicit false; leaving the call out would fail the size
    // check above.
    EXPECT_EQ(consentFlag[0].args[0], false);
    EXPECT_TRUE(log.Contains("ORVANESDK IronSource consent set to false"));
    EXPECT_EQ(finishedAt.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, NoConsentTest,
    ::testing::Values(
        NoConsentCase{"Refused", [](Sdk::SandboxConfig& c) { c.consent.accepts = false; }, ""},
        NoConsentCase{"UpdateFails",
                      [](Sdk::SandboxConfig& c) {
                          // The outer braces fill the optional and the inner ones the error. Its
                          // text must turn up in the log line below.
                          c.consent.updateError = {{3, "no network"}};
                      },
                      "OrvaneSDK Error updating consent information: no network"},
        NoConsentCase{"FormFails",
                      [](Sdk::SandboxConfig& c) {
                          c.consent.formError = {{5, "form unavailable"}};
                      },
                      "OrvaneSDK Error showing privacy options form with error: form unavailable"}),
    [](const auto& info) { return std::string(info.param.name); });

// One start made to throw, with the log line it must cause. The skipped line has to equal one of
// the four success lines in the test word for word, otherwise the error is not put in its place.
struct StepFailureCase {
    const char* name;
    void (*configure)(Sdk::SandboxConfig&);
    const char* errorLine;
    const char* skippedLine;  // the success line that the failing step writes in its place
};

class StepFailureTest : public StartUpTest,
                        public ::testing::WithParamInterface<StepFailureCase> {};

TEST_P(StepFailureTest, AFailingStartIsOneErrorLineAndTheStartUpGoesOnWithoutARetry) {
    GetParam().configure(config);
    StartServices();
    RunUntilFinished();
    // Longer than the two seconds after which a first retry would come, so a wrong retry would be
    // seen.
    RunFor(10);

    std::vector<std::string> expected;
    // Builds the expected log from the normal one by swapping in the error at the failing step.
    // For the social case that is analytics, ad mediation, the social error, then attribution, so
    // the later steps must still run.
    for (const char* line : {"[OrvaneSDK]: Game Analytics initialized.",
                             "[OrvaneSDK]: IronSource SDK initialized successfully.",
                             "[OrvaneSDK]: Facebook SDK initialized successfully.",
                             "[OrvaneSDK]: Adjust SDK initialized successfully."}) {
        // The string view makes this compare the characters; two plain pointers would compare
        // addresses.
        if (std::string_view(line) == GetParam().skippedLine)
            expected.push_back(GetParam().errorLine);
        else
            expected.push_back(line);
    }
    expected.push_back("[OrvaneSDK]: SDKs initialized successfully.");
    EXPECT_TRUE(InOrder(LogTexts(), expected));
    auto errors = log.Matching(GetParam().errorLine);
    // Exactly one match: the failing step is tried once and reported once.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].level, Log::Level::Error);
    EXPECT_FALSE(log.Contains(GetParam().skippedLine));
    EXPECT_EQ(finishedAt.size(), 1u);
    EXPECT_FALSE(log.Contains("Retrying SDK initialization")) << "step results are not looked at";
}

// Error lines stop after the service's name, so the rest of the exception's text is free to
// change.
INSTANTIATE_TEST_SUITE_P(
    Steps, StepFailureTest,
    ::testing::Values(
        StepFailureCase{
            "Analytics",
            [](Sdk::SandboxConfig& c) { c.productAnalytics.initFailure = Sdk::InitFailure::Throw; },
            "[OrvaneSDK]: Game Analytics initialization failed: The product-analytics service",
            "[OrvaneSDK]: Game Analytics initialized."},
        StepFailureCase{
            "AdMediation",
            [](Sdk::SandboxConfig& c) { c.adMediation.initFailure = Sdk::InitFailure::Throw; },
            "[OrvaneSDK]: IronSource SDK initialization failed: The ad-mediation service",
            "[OrvaneSDK]: IronSource SDK initialized successfully."},
        StepFailureCase{
            "Social", [](Sdk::SandboxConfig& c) { c.social.initFailure = Sdk::InitFailure::Throw; },
            "[OrvaneSDK]: Facebook SDK initialization failed: The social service",
            "[OrvaneSDK]: Facebook SDK initialized successfully."},
        StepFailureCase{
            "Attribution",
            [](Sdk::SandboxConfig& c) { c.attribution.initFailure = Sdk::InitFailure::Throw; },
            "[OrvaneSDK]: Adjust SDK initialization failed: The attribution service",
            "[OrvaneSDK]: Adjust SDK initialized successfully."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUpTest, AFailingCompletionIsRetriedAfterTwoSecondsAndFinishesAgain) {
    failingCompletions = 1;
    StartServices();
    RunUntilFinished();
    // A second retry would come four seconds after the first, six seconds after the failure, and
    // so would fall within these ten.
    RunFor(10);

    EXPECT_TRUE(InOrder(LogTexts(),
                        {
                            "[OrvaneSDK]: SDKs initialized successfully.",
                            "[OrvaneSDK]: SDK initialization failed: the farm could not be opened",
                            "[OrvaneSDK]: Retrying SDK initialization... Attempt 1/10",
                            "[OrvaneSDK]: SDKs initialized successfully.",
                        }));
    // Two entries: the failed completion and the one from the first attempt.
    ASSERT_EQ(finishedAt.size(), 2u);
    EXPECT_DOUBLE_EQ(finishedAt[1] - finishedAt[0], 2.0);
    EXPECT_EQ(CountLines("Retrying SDK initialization"), 1);
    // The retry calls the completion again but passes over steps that have succeeded, so each
    // service still sees one start.
    EXPECT_EQ(Calls("adMediation", "Init").size(), 1u) << "a step once done is not run again";
    EXPECT_EQ(Calls("attribution", "InitSdk").size(), 1u);
}

TEST_F(StartUpTest, ACompletionFailingAgainInsideAnAttemptEndsTheRetries) {
    // One failure for the first completion and one for the completion inside attempt 1.
    failingCompletions = 2;
    StartServices();
    RunUntilFinished();
    // Far beyond the point at which a second attempt would be due, so its absence means the
    // retries have ended.
    RunFor(40);

    ASSERT_EQ(finishedAt.size(), 2u);
    EXPECT_EQ(CountLines("[OrvaneSDK]: SDK initialization failed: "), 1)
        << "only the first failure starts the retries";
    // The second exception leaves the attempt and is reported as a failure of the component, in a
    // different line from the one that announces a retry.
    EXPECT_TRUE(InOrder(
        LogTexts(),
        {
            "[OrvaneSDK]: Retrying SDK initialization... Attempt 1/10",
            "[OrvaneSDK]: SDKs initialized successfully.",
            "OrvaneTrackingManager on 'TrackingManager' failed: the farm could not be opened",
        }));
    EXPECT_FALSE(log.Contains("Attempt 2/10"));
}

TEST_F(StartUpTest, WithoutAnAdManagerTheAttemptsBackOffAndTheTenthCompletes) {
    failingCompletions = 1;
    // Lets a frame last a full second, so the 2046 s of waiting take about 2046 steps instead of
    // 8184 at the usual frame length.
    world().time().maximumDeltaTime = 1.0f;
    // Built by hand with just the tracking and consent managers, so the search for an ad manager
    // finds none.
    sceneBuilders[LOADING] = [this](World& world) {
        GameObject& object = world.CreateObject("TrackingManager");
        auto& tracking = object.AddComponent<OrvaneTrackingManager>();
        tracking.umpPrivacyManager = object.AddComponent<OrvaneUmpPrivacyManager>();
        tracking.OnFinished.AddListener([this] {
            finishedAt.push_back(worldTime());
            // The first completion sees 1 and throws; the second sees 0 and passes.
            if (failingCompletions-- > 0) throw std::runtime_error("boom");
        });
    };
    Load(LOADING);
    RunUntilFinished();
    sandbox();
    for (int second = 0; second < 2100; ++second) world().Step(1.0f);

    EXPECT_TRUE(
        log.Contains("[OrvaneSDK]: IronSource SDK not set. Attempting to find it in the scene."));
    EXPECT_TRUE(log.Contains("[OrvaneSDK]: IronSource SDK not found in the scene."));
    // Once in the first start and once in each of the ten attempts.
    EXPECT_EQ(CountLines("[OrvaneSDK]: IronSource SDK not found. Initialization skipped."), 11);
    for (int attempt = 1; attempt <= 10; ++attempt)
        EXPECT_EQ(CountLines("Attempt " + std::to_string(attempt) + "/10"), 1) << attempt;
    EXPECT_FALSE(log.Contains("Maximum retry attempts reached"));
    // The first start completes despite the skipped step and fails in the listener. Attempts 1 to
    // 9 do not reach the completion; the tenth does, which makes two entries.
    ASSERT_EQ(finishedAt.size(), 2u);
    // The waits double from 2 s: 2 + 4 + 8 + ... + 1024 = 2048 - 2 = 2046. One second of tolerance
    // covers the coarse steps.
    EXPECT_NEAR(finishedAt[1] - finishedAt[0], 2046.0, 1.0) << "2 + 4 + ... + 1024 s";
}

TEST_F(StartUpTest, WithoutAConsentManagerNothingStarts) {
    // The consent manager is left unassigned on purpose. The start hangs on its answer, so neither
    // a service start nor a completion may follow.
    sceneBuilders[LOADING] = [this](World& world) {
        world.CreateObject("TrackingManager")
            .AddComponent<OrvaneTrackingManager>()
            .OnFinished.AddListener([this] { finishedAt.push_back(worldTime()); });
    };
    Load(LOADING);
    RunFor(10);
    EXPECT_TRUE(log.Contains("[OrvaneSDK]: UMP Privacy Manager is not assigned."));
    EXPECT_TRUE(finishedAt.empty());
    EXPECT_TRUE(Calls("productAnalytics", "Initialize").empty());
}

TEST_F(StartUpTest, AnEmptyAttributionTokenSkipsTheAttributionStartYetTheStepCountsAsDone) {
    ServicesSettings settings = TestSettings();
    settings.attribution.appToken = "";
    // Replaces the settings from the fixture's constructor before the services are built. The next
    // fixture's constructor puts the usual ones back, so the change does not reach later tests.
    ServicesSettings::SetCurrent(settings);
    config.adMediation.rewarded.revenuePerImpression = 0.025;
    StartServices();
    RunUntilFinished();
    RunFor(3);

    // The success line follows the warning although nothing was started: an empty token is a
    // choice to go without the service, not a failure to retry.
    EXPECT_TRUE(InOrder(
        LogTexts(),
        {
            "Adjust App Token is not set. Please set the app token in the OrvaneAdjustInitializer "
            "component.",
            "[OrvaneSDK]: Adjust SDK initialized successfully.",
        }));
    EXPECT_TRUE(Calls("attribution", "InitSdk").empty());
    EXPECT_EQ(finishedAt.size(), 1u);
}

TEST_F(StartUpTest, OnTheIPhoneAnalyticsStartsOnlyAfterTheTrackingAnswer) {
    config.platform = Sdk::RuntimePlatform::IPhone;
    config.productAnalytics.trackingAnswer = Sdk::TrackingAnswer::Denied;
    StartServices();
    RunUntilFinished();
    // Leaves time for the tracking answer, which comes after the completion.
    RunFor(3);

    // The analytics step logs its success once the question is asked, and the start-up goes on
    // without waiting. The denial is therefore the last line, after the completion.
    EXPECT_TRUE(InOrder(LogTexts(),
                        {
                            "ORVANESDK GameAnalyticsSDKInitializer RequestTrackingAuthorization",
                            "[OrvaneSDK]: Game Analytics initialized.",
                            "ORVANESDK Failed to retrieve Android advertising ID: ",
                            "[OrvaneSDK]: Consent not accepted or Advertising ID unavailable.",
                            "[OrvaneSDK]: SDKs initialized successfully.",
                            "ORVANESDK GameAnalyticsATTListenerDenied",
                        }));
    auto request = Calls("productAnalytics", "RequestTrackingAuthorization");
    // A denied answer still starts the analytics, once, and exactly when the answer arrives.
    auto start = Calls("productAnalytics", "Initialize");
    ASSERT_EQ(request.size(), 1u);
    ASSERT_EQ(start.size(), 1u);
    EXPECT_DOUBLE_EQ(start[0].time - request[0].time,
                     config.productAnalytics.trackingAnswerLatency);
}

TEST_F(StartUpTest, ImpressionRevenueReachesTheAttributionServiceOnlyWhenReported) {
    // No value means that the impression happens but reports no revenue, which is different from a
    // revenue of zero.
    config.adMediation.banner.revenuePerImpression = std::nullopt;
    config.adMediation.rewarded.revenuePerImpression = 0.025;
    StartServices();
    RunUntilFinished();
    Load(FARM);
    RunFor(3);  // the banner shows, without revenue
    EXPECT_TRUE(Calls("attribution", "TrackAdRevenue").empty());

    // The manager made in the loading scene is reached through its static accessor after the farm
    // has opened.
    OrvaneSDKIronSourceManager::Instance()->ShowRewardedAd("Helper");
    RunFor(1);
    auto revenue = Calls("attribution", "TrackAdRevenue");
    // One entry in all, so the banner has still added nothing and the rewarded ad is reported
    // once.
    ASSERT_EQ(revenue.size(), 1u);
    // Plain values in braces form a JSON array, so the comparison covers the number, order and
    // types of the arguments.
    EXPECT_EQ(revenue[0].args, (nlohmann::ordered_json{"ironsource_sdk", 0.025, "USD", "sandbox",
                                                       "reward-unit", "Default"}));
}

}  // namespace
}  // namespace Orvane::SDK
