/*
 * Pins down how SandboxConfig turns JSON text into settings and how it refuses bad text. One test
 * reads the asset in the source tree, another parses a partial text and compares its gaps with a
 * default-constructed config, and a table of single-fault texts checks which field a
 * SandboxConfigError names. The last two tests compare whole messages for oversized input and
 * contrast Load, which throws, with LoadOrDefaults, which logs one error and hands back the
 * default seed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/log/Log.h"
#include "sdk/sandbox/SandboxConfig.h"
#include "sdk/sandbox/SandboxConfigError.h"

namespace Sdk {
namespace {

TEST(SandboxConfigTest, TheShippedFileLoads) {
    // The expectations are tied to the asset itself, so a change to one of these values in
    // assets/sandbox.json has to be matched here.
    const SandboxConfig config =
        SandboxConfig::Load(std::filesystem::path(FARM_SOURCE_DIR) / "assets" / "sandbox.json");
    EXPECT_EQ(config.platform, RuntimePlatform::Android);
    EXPECT_TRUE(config.consent.formRequired);
    EXPECT_TRUE(config.consent.accepts);
    EXPECT_EQ(config.adMediation.rewarded.revenuePerImpression, 0.025);
    // Remote config values are texts: the file holds "60", and the table below shows the number 60
    // refused for the same key. A missing key makes at() throw, which also fails the test.
    EXPECT_EQ(config.productAnalytics.remoteConfigs.at("int_interval"), "60");
    EXPECT_EQ(config.device.installedPackages.size(), 3u);
}

TEST(SandboxConfigTest, MissingFieldsKeepTheirDefaultsAndNullsMeanNone) {
    // Absent and null are different inputs. The seed and the latencies are left out and must keep
    // their defaults, while an explicit null empties an optional field such as advertisingId.
    const SandboxConfig config = SandboxConfig::Parse(R"({
        "platform": "iphone",
        "consent": {"answer": "refuse", "updateError": {"code": 3, "message": "offline"}},
        "adMediation": {"interstitial": {"revenuePerImpression": null}},
        "device": {"advertisingId": null}
    })",
                                                      "test.json");
    const SandboxConfig defaults;
    EXPECT_EQ(config.platform, RuntimePlatform::IPhone);
    EXPECT_FALSE(config.consent.accepts);
    // ASSERT rather than EXPECT, because the next lines dereference the optional.
    ASSERT_TRUE(config.consent.updateError.has_value());
    EXPECT_EQ(config.consent.updateError->code, 3);
    EXPECT_EQ(config.consent.updateError->message, "offline");
    EXPECT_FALSE(config.consent.formError.has_value());
    EXPECT_FALSE(config.adMediation.interstitial.revenuePerImpression.has_value());
    EXPECT_EQ(config.adMediation.interstitial.loadLatency,
              defaults.adMediation.interstitial.loadLatency);
    EXPECT_EQ(config.adMediation.rewarded.openDuration, defaults.adMediation.rewarded.openDuration);
    EXPECT_FALSE(config.device.advertisingId.has_value());
    EXPECT_EQ(config.seed, defaults.seed);
}

// One text with a single fault, and the dotted path the error must report. Array elements carry a
// zero-based index, so the 3 in ["a", 3] is device.installedPackages[1].
struct BadCase {
    const char* text;
    const char* field;
};

class SandboxConfigErrorTest : public ::testing::TestWithParam<BadCase> {};

// FAIL ends the test when the text is accepted. An exception of another type passes the handler by
// and is reported by the test framework as a failure.
TEST_P(SandboxConfigErrorTest, NamesTheFieldAtFault) {
    try {
        SandboxConfig::Parse(GetParam().text, "sandbox.json");
        FAIL() << "accepted " << GetParam().text;
    } catch (const SandboxConfigError& error) {
        EXPECT_EQ(error.field(), GetParam().field);
        const std::string message = error.what();
        EXPECT_NE(message.find("sandbox.json"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().field), std::string::npos) << message;
    }
}

// The rows cover wrong types, numbers out of range (a fillRate of 1.5, a latency of -1), unknown
// choices and unknown keys. A key known for one ad format is still refused for another, as with
// openDuration on a banner. The misspelt socail is deliberate: an unknown section must be an
// error, not silently skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, SandboxConfigErrorTest,
    ::testing::Values(
        BadCase{R"({"seed": -1})", "seed"}, BadCase{R"({"seed": 1.5})", "seed"},
        BadCase{R"({"platform": "desktop"})", "platform"}, BadCase{R"({"consent": 3})", "consent"},
        BadCase{R"({"consent": {"answer": "maybe"}})", "consent.answer"},
        BadCase{R"({"consent": {"formError": {"code": "x"}}})", "consent.formError.code"},
        BadCase{R"({"adMediation": {"interstitial": {"fillRate": 1.5}}})",
                "adMediation.interstitial.fillRate"},
        BadCase{R"({"adMediation": {"rewarded": {"loadLatency": -1}}})",
                "adMediation.rewarded.loadLatency"},
        BadCase{R"({"adMediation": {"banner": {"openDuration": 3}}})",
                "adMediation.banner.openDuration"},
        BadCase{R"({"adMediation": {"interstitial": {"grantsReward": true}}})",
                "adMediation.interstitial.grantsReward"},
        BadCase{R"({"adMediation": {"rewarded": {"revenuePerImpression": "0.02"}}})",
                "adMediation.rewarded.revenuePerImpression"},
        BadCase{R"({"attribution": {"initFailure": "callback"}})", "attribution.initFailure"},
        BadCase{R"({"productAnalytics": {"remoteConfigs": {"int_interval": 60}}})",
                "productAnalytics.remoteConfigs.int_interval"},
        BadCase{R"({"device": {"installedPackages": ["a", 3]}})", "device.installedPackages[1]"},
        BadCase{R"({"device": {"networkReachability": "wifi"}})", "device.networkReachability"},
        BadCase{R"({"socail": {}})", "socail"}));

// A hostile file: a value nested 30,000 deep where a number belongs, a huge text where a
// choice belongs, a syntax error far down the file. Each is one short message.
TEST(SandboxConfigTest, HostileValuesGiveShortMessagesWithoutExhaustingTheStack) {
    // The brackets balance, so this is valid JSON and the refusal has to come from the type check
    // on updateLatency, not from the parser.
    const std::string deep = std::string(30000, '[') + std::string(30000, ']');
    const std::string huge(100000, 'x');
    // Messages are compared whole, so the wording and the cut-off are both fixed. An unknown key
    // is cut to 40 characters and followed by its full length. In the syntax case, 22 characters
    // precede the bare word on the third line (10 for "consent":, 2 for the space and brace, 9 for
    // "answer":, 1 for the space), so its first letter is column 23.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {R"({"consent": {"updateLatency": )" + deep + "}}",
         "sandbox.json: consent.updateLatency must be a number from 0 to 3600 (found "
         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[...)"},
        {R"({"platform": ")" + huge + R"("})",
         "sandbox.json: platform must be one of \"android\", \"iphone\" (found "
         "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...)"},
        {R"({")" + huge + R"(": 1})", "sandbox.json: " + std::string(40, 'x') +
                                          "... (100000 characters) is not a known field (found 1)"},
        {"{\n\"seed\": 1,\n\"consent\": {\"answer\": accept}\n}",
         "sandbox.json: is not valid JSON: line 3, column 23: syntax error while parsing value - "
         "invalid literal; last read: '\"answer\": a'"},
    };
    for (const auto& c : cases) {
        // ADD_FAILURE records the failure and carries on, so one accepted text does not hide the
        // remaining cases. It prints the expected message because the text itself can exceed
        // 100,000 characters.
        try {
            SandboxConfig::Parse(c.text, "sandbox.json");
            ADD_FAILURE() << "accepted " << c.message;
        } catch (const SandboxConfigError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(SandboxConfigTest, AFileThatIsNotJsonOrNotThereIsReportedAndDefaultsStandIn) {
    Log::SetConsole(false);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "farm-sandbox-config-test";
    // Raises no error if the folder is still there from a run that stopped early.
    std::filesystem::create_directories(folder);
    const std::filesystem::path broken = folder / "sandbox.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load opens it. The text stops where a value is due.
    std::ofstream(broken) << "{ \"seed\": ";

    EXPECT_THROW(SandboxConfig::Load(broken), SandboxConfigError);
    EXPECT_THROW(SandboxConfig::Load(folder / "absent.json"), SandboxConfigError);

    // Created after the two throwing loads, so the single line counted below belongs to
    // LoadOrDefaults alone.
    Log::Capture capture;
    const SandboxConfig config = SandboxConfig::LoadOrDefaults(broken);
    EXPECT_EQ(config.seed, SandboxConfig{}.seed);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, Log::Level::Error);
    EXPECT_TRUE(capture.Contains("sandbox.json: is not valid JSON"));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace Sdk
