/*
 * Runs the scripted consent flow from update to form and checks what a caller can observe. Each
 * ConsentCase fills the configuration, the update callback starts the form step unless it received
 * an error, and the frame queue delivers the answers as RunUntil steps time. Status, permission to
 * request ads and the time of the last callback are read after the queue has run to 5 s, well past
 * the latest expected answer at 1.25 s.
 */
#include <optional>

#include "SandboxFixture.h"

namespace Sdk {
namespace {

// Inputs and expectations side by side. An empty updateErrorCode means that the update must
// succeed and the form step must finish.
struct ConsentCase {
    const char* name;
    bool formRequired;
    bool accepts;
    std::optional<ConsentError> updateError;
    std::optional<ConsentError> formError;
    // What the game sees:
    std::optional<int> updateErrorCode;
    std::optional<int> formErrorCode;
    ConsentStatus status;
    bool canRequestAds;
    double answeredAt;  // when the last callback arrives
};

class SandboxConsentTest : public SandboxFixture,
                           public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(SandboxConsentTest, TheScriptedOutcomeArrivesAtItsTime) {
    const ConsentCase& c = GetParam();
    // Filled by position, with the update latency of 0.25 s before the form's 1 s. It has to come
    // before the first sandbox() call, which builds the services from config.
    config.consent = {c.formRequired, c.accepts, 0.25, 1.0, c.updateError, c.formError};
    ConsentSdk& consent = sandbox().consent();

    // The outer optional tells whether the callback came, the inner one whether it carried an
    // error. Assigning an empty error still fills the outer one, so success differs from no answer
    // yet.
    std::optional<std::optional<ConsentError>> updated;
    std::optional<std::optional<ConsentError>> formDone;
    double lastCallbackAt = -1;
    consent.UpdateConsentInfo({}, [&](const std::optional<ConsentError>& error) {
        updated = error;
        lastCallbackAt = queue.Now();
        // After a failed update the form is not asked for, so lastCallbackAt stays at the time of
        // the update.
        if (error) return;
        consent.LoadAndShowConsentFormIfRequired([&](const std::optional<ConsentError>& formError) {
            formDone = formError;
            lastCallbackAt = queue.Now();
        });
    });
    EXPECT_FALSE(updated) << "never answers from inside the call";

    RunUntil(5);
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->has_value(), c.updateErrorCode.has_value());
    if (c.updateErrorCode) {
        EXPECT_EQ((*updated)->code, *c.updateErrorCode);
    } else {
        ASSERT_TRUE(formDone);
        EXPECT_EQ(formDone->has_value(), c.formErrorCode.has_value());
        if (c.formErrorCode) {
            EXPECT_EQ((*formDone)->code, *c.formErrorCode);
        }
    }
    // Exact comparison works because the times are whole frames of 1/64 s: 0.25 s is 16 frames and
    // 1.25 s is 80.
    EXPECT_EQ(lastCallbackAt, c.answeredAt);
    EXPECT_EQ(consent.GetConsentStatus(), c.status);
    EXPECT_EQ(consent.CanRequestAds(), c.canRequestAds);
    EXPECT_EQ(journal.Find("consent", "UpdateConsentInfo").size(), 1u);
}

// The four optionals stand in the order updateError, formError, updateErrorCode, formErrorCode.
// Both failing cases set accepts to true and still expect no ads, since a failed step yields no
// consent.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, SandboxConsentTest,
    ::testing::Values(
        // The form waits for the person's 1 s after the 0.25 s update.
        ConsentCase{
            "FormAccepted", true, true, {}, {}, {}, {}, ConsentStatus::Obtained, true, 1.25},
        ConsentCase{
            "FormRefused", true, false, {}, {}, {}, {}, ConsentStatus::Obtained, false, 1.25},
        // Without a form the answer comes at the next frame boundary after the update.
        ConsentCase{"NoFormNeeded",
                    false,
                    false,
                    {},
                    {},
                    {},
                    {},
                    ConsentStatus::NotRequired,
                    true,
                    0.25 + SandboxFixture::FRAME},
        ConsentCase{"UpdateFails",
                    true,
                    true,
                    ConsentError{7, "offline"},
                    {},
                    7,
                    {},
                    ConsentStatus::Unknown,
                    false,
                    0.25},
        ConsentCase{"FormFails",
                    true,
                    true,
                    {},
                    ConsentError{9, "form broke"},
                    {},
                    9,
                    ConsentStatus::Required,
                    false,
                    1.25}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConsentStatusTest, NamesAreTheLoggedTexts) {
    EXPECT_STREQ(Name(ConsentStatus::Unknown), "Unknown");
    EXPECT_STREQ(Name(ConsentStatus::NotRequired), "NotRequired");
    EXPECT_STREQ(Name(ConsentStatus::Required), "Required");
    EXPECT_STREQ(Name(ConsentStatus::Obtained), "Obtained");
}

}  // namespace
}  // namespace Sdk
