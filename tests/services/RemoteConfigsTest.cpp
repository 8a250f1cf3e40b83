// The remote settings: readiness, the update notification passed on, and the typed query with
// its parse rules.
#include <functional>
#include <sstream>

#include "engine/text/Culture.h"
#include "services/OrvaneRemoteConfigsManager.h"
#include "tests/services/ServicesFixture.h"

namespace Orvane::SDK {
namespace {

constexpr const char* KEY = "int_interval";

// Tests put a text into the analytics config, wait until the settings are ready and then query the
// manager under KEY.
class RemoteConfigsTest : public ServicesFixture {
protected:
    OrvaneRemoteConfigsManager& MakeManager() {
        OrvaneRemoteConfigsManager* made = nullptr;
        Build([&] {
            made =
                &world().CreateObject("RemoteConfigs").AddComponent<OrvaneRemoteConfigsManager>();
        });
        // Gives the manager its first frame, so it has started before a test initialises analytics
        // or adds a listener.
        Step();
        return *made;
    }
    // The manager with `text` under KEY, the settings ready.
    OrvaneRemoteConfigsManager& ReadyWith(const std::string& text) {
        // The text has to be in the config before the services are first used. The manager is made
        // next and analytics initialised last, so readiness arrives while the manager is already
        // running.
        config.productAnalytics.remoteConfigs[KEY] = text;
        OrvaneRemoteConfigsManager& manager = MakeManager();
        sandbox().services().productAnalytics().Initialize();
        RunFor(config.productAnalytics.remoteConfigsReadyAfter);
        return manager;
    }
};

// What a query answered: whether it read a value, and the value as text.
struct Answer {
    // Holds both halves of a query, so one comparison checks the return value and the result
    // together. The text form lets answers of different types share one table.
    bool found;
    std::string value;
    bool operator==(const Answer&) const = default;
};
// GoogleTest finds this function by the argument's type and uses it for failure messages, so it
// must stay in the same namespace as Answer. A good answer prints as "true, 42".
void PrintTo(const Answer& answer, std::ostream* out) {
    *out << (answer.found ? "true, " : "false, ") << answer.value;
}

// Turns a query for a chosen type into an Answer. boolalpha writes true and false in place of 1
// and 0, and changes nothing for the other types.
template <typename T>
Answer Query(OrvaneRemoteConfigsManager& manager) {
    T result{};
    const bool found = manager.TryGetRemoteConfigValue(KEY, result);
    std::ostringstream text;
    text << std::boolalpha << result;
    return {found, text.str()};
}

struct ParseCase {
    const char* name;
    std::string remote;
    // Points to the Query made for one type, so each row of the table picks the type it asks for.
    Answer (*query)(OrvaneRemoteConfigsManager&);
    Answer expected;
    const char* unsupported;  // the type named in the error line, or empty for no error
};

class ParseTest : public RemoteConfigsTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseTest, APresentValueParsesAsAskedOrIsAnUnsupportedType) {
    OrvaneRemoteConfigsManager& manager = ReadyWith(GetParam().remote);
    EXPECT_EQ(GetParam().query(manager), GetParam().expected);
    // A text that does not parse is reported just like a type that cannot be read: "42abc" asked
    // for as an int logs "Unsupported type: int".
    if (*GetParam().unsupported) {
        EXPECT_TRUE(
            log.Contains(std::string("OrvaneSDK Error fetching remote config value for key: ") +
                         KEY + ". Exception: Unsupported type: " + GetParam().unsupported));
    } else {
        EXPECT_FALSE(log.Contains("Error fetching remote config"));
    }
}

// Numbers may have blanks around them and one sign. 99999999999 is beyond the int range. "
// 1,234.5e1 " loses its group comma and becomes 1234.5 times 10, or 12345. Strings keep their
// blanks and may be empty. Double and long fail even for "60".
INSTANTIATE_TEST_SUITE_P(
    Table, ParseTest,
    ::testing::Values(
        ParseCase{"IntWithBlanks", " 42 ", Query<int>, {true, "42"}, ""},
        ParseCase{"IntSigned", "-7", Query<int>, {true, "-7"}, ""},
        ParseCase{"IntPlusSign", "+7", Query<int>, {true, "7"}, ""},
        ParseCase{"IntTwoSigns", "+-7", Query<int>, {false, "0"}, "int"},
        ParseCase{"IntWithLetters", "42abc", Query<int>, {false, "0"}, "int"},
        ParseCase{"IntElevenNines", "99999999999", Query<int>, {false, "0"}, "int"},
        ParseCase{"IntDecimal", "4.5", Query<int>, {false, "0"}, "int"},
        ParseCase{"Float", "0.5", Query<float>, {true, "0.5"}, ""},
        ParseCase{"FloatGroupsAndExponent", " 1,234.5e1 ", Query<float>, {true, "12345"}, ""},
        ParseCase{"FloatWord", "fast", Query<float>, {false, "0"}, "float"},
        ParseCase{"BoolCapitals", "TRUE", Query<bool>, {true, "true"}, ""},
        ParseCase{"BoolBlanks", " false ", Query<bool>, {true, "false"}, ""},
        ParseCase{"BoolDigit", "1", Query<bool>, {false, "false"}, "bool"},
        ParseCase{"StringEmpty", "", Query<std::string>, {true, ""}, ""},
        ParseCase{"StringAsIs", " 60 s ", Query<std::string>, {true, " 60 s "}, ""},
        ParseCase{"Double", "60", Query<double>, {false, "0"}, "double"},
        ParseCase{"Long", "60", Query<long>, {false, "0"}, "long"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfigsTest, AFloatFollowsTheCultureThatWritesDecimalsWithAComma) {
    const Culture saved = Culture::Current();
    Culture::SetCurrent(Culture{','});
    // In this culture the point groups digits and the comma starts the decimals, so "1.234,5" is
    // 1234.5. The answer shows a point because Query writes it through a standard stream, not
    // through the culture.
    OrvaneRemoteConfigsManager& manager = ReadyWith("1.234,5");
    const Answer answer = Query<float>(manager);
    // Put back before the comparison, so the culture is restored whether or not the check passes.
    Culture::SetCurrent(saved);
    EXPECT_EQ(answer, (Answer{true, "1234.5"}));
}

TEST_F(RemoteConfigsTest, NotReadyOrAbsentIsFalseWithTheDefaultAndNoLogLine) {
    config.productAnalytics.remoteConfigs[KEY] = "60";
    OrvaneRemoteConfigsManager& manager = MakeManager();
    // The value is already in the config, so only the missing readiness can make this false.
    EXPECT_EQ(Query<int>(manager), (Answer{false, "0"})) << "not ready";
    sandbox().services().productAnalytics().Initialize();
    RunFor(config.productAnalytics.remoteConfigsReadyAfter);
    // Starts with a text of its own to show that a failed query overwrites it: the caller gets the
    // empty default and not the old value.
    std::string result = "kept?";
    EXPECT_FALSE(manager.TryGetRemoteConfigValue("no_such_key", result));
    EXPECT_EQ(result, "");
    // The same manager and key as before, now ready: the earlier false was not remembered.
    EXPECT_EQ(Query<int>(manager), (Answer{true, "60"}));
    EXPECT_FALSE(log.Contains("OrvaneSDK Error"));
}

TEST_F(RemoteConfigsTest, ReadinessIsRaisedOnceAndEveryUpdateIsPassedOnBeforeItsLine) {
    OrvaneRemoteConfigsManager& manager = MakeManager();
    int ready = 0;
    std::vector<std::string> order;
    manager.OnRemoteConfigReady.AddListener([&] { ++ready; });
    manager.OnRemoteConfigsUpdated.AddListener([&] {
        // Looks at the log at the moment the listener runs, which tells whether the update line
        // had been written by then.
        order.push_back(log.Contains("Remote configs updated") ? "after the line" : "before it");
    });
    // Time alone does not make the settings ready; analytics must be initialised.
    RunFor(1);
    EXPECT_FALSE(manager.IsRemoteConfigsReady());
    sandbox().services().productAnalytics().Initialize();
    // The 5 s beyond the ready time give a repeated notification a chance to show up; the count
    // must still be 1.
    RunFor(config.productAnalytics.remoteConfigsReadyAfter + 5);
    EXPECT_TRUE(manager.IsRemoteConfigsReady());
    EXPECT_EQ(ready, 1);
    // A single entry also proves that one update was passed on, not several.
    EXPECT_EQ(order, std::vector<std::string>{"before it"});
    EXPECT_EQ(CountLines("OrvaneSDK GameAnalytics Remote configs updated."), 1);

    // Ready before the start: never raised.
    OrvaneRemoteConfigsManager* late = nullptr;
    Restart();
    sandbox().services().productAnalytics().Initialize();
    RunFor(config.productAnalytics.remoteConfigsReadyAfter);
    // This manager starts when the settings are already there. The listener joins after its first
    // frame and counts nothing in the 2 s that follow.
    late = &MakeManager();
    int lateReady = 0;
    late->OnRemoteConfigReady.AddListener([&] { ++lateReady; });
    RunFor(2);
    EXPECT_EQ(lateReady, 0);
}

}  // namespace
}  // namespace Orvane::SDK
