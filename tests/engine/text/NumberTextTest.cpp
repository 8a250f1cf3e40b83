/*
 * Pins down the text of numbers and the way back: the general form with 7 digits for float and 15
 * for double, the fixed form with two decimals, plain integers, and the parser of the general
 * form. The table tests pass the culture explicitly; one test sets the current culture instead and
 * restores it. The last two tests join both directions: they format a value, parse the text and
 * compare the value or its text again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/text/NumberText.h"

namespace {

// Named objects, because the table rows keep references to a culture and the test of stored texts
// takes the addresses of both.
const Culture POINT_CULTURE = Culture::Invariant();
const Culture COMMA_CULTURE = Culture{','};

constexpr float FLOAT_INF = std::numeric_limits<float>::infinity();
constexpr double DOUBLE_INF = std::numeric_limits<double>::infinity();

// The hay interval after three upgrades from 0.3 s.
float HayIntervalAfterThreeUpgrades() {
    float interval = 0.3f;
    for (int i = 0; i < 3; ++i) {
        // Neither 0.3 nor 0.1 is exact in binary, so the three subtractions leave about
        // 1.490116E-08 instead of 0. The table below expects this remainder as text.
        interval -= 0.1f;
    }
    return interval;
}

// Fixed form holds for decimal exponents from -4 to 6, and outside that range an exponent of at
// least two digits is written. Trailing zeros are dropped. The words for NaN and the infinities do
// not depend on the culture.
TEST(NumberText, FloatsInGeneralFormWithSevenDigits) {
    struct Case {
        // The type picks the precision: FormatGeneral gives a float seven digits and a double
        // fifteen, so a double here would change the expected texts.
        float value;
        const Culture& culture;
        const char* text;
    };
    // 9999999 has seven digits and stays plain. 16777215 has eight, so it is rounded to 1.677722
    // and moves to the exponent form.
    const Case cases[] = {
        {3.0f, POINT_CULTURE, "3"},
        {1234.5678f, POINT_CULTURE, "1234.568"},
        {0.0001f, POINT_CULTURE, "0.0001"},  // stored just below 1E-04, rounds up into fixed form
        {0.00001f, POINT_CULTURE, "1E-05"},
        {12345678.0f, POINT_CULTURE, "1.234568E+07"},
        {9999999.0f, POINT_CULTURE, "9999999"},
        {16777215.0f, POINT_CULTURE, "1.677722E+07"},
        {1.0e10f, POINT_CULTURE, "1E+10"},
        {125.5f, COMMA_CULTURE, "125,5"},
        {125.5f, POINT_CULTURE, "125.5"},
        {0.1f, POINT_CULTURE, "0.1"},
        {0.45f, POINT_CULTURE, "0.45"},
        {0.000099999f, COMMA_CULTURE, "9,9999E-05"},
        {1.5e-8f, POINT_CULTURE, "1.5E-08"},
        {HayIntervalAfterThreeUpgrades(), COMMA_CULTURE, "1,490116E-08"},
        {-2.5f, COMMA_CULTURE, "-2,5"},
        {-0.00001f, POINT_CULTURE, "-1E-05"},
        {-12345678.0f, POINT_CULTURE, "-1.234568E+07"},
        {0.0f, POINT_CULTURE, "0"},
        {-0.0f, POINT_CULTURE, "-0"},
        {std::numeric_limits<float>::max(), POINT_CULTURE, "3.402823E+38"},
        {std::numeric_limits<float>::denorm_min(), POINT_CULTURE, "1.401298E-45"},
        {std::numeric_limits<float>::quiet_NaN(), COMMA_CULTURE, "NaN"},
        {FLOAT_INF, POINT_CULTURE, "Infinity"},
        {-FLOAT_INF, POINT_CULTURE, "-Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText::FormatGeneral(c.value, c.culture), c.text) << c.text;
    }
}

// With fifteen digits the exponent form begins at 1E+15. Rounding comes before the choice of form:
// 999999999999999.9 rounds up to 1E+15 and is written that way. 0.1 + 0.2 prints as 0.3 because
// its error lies beyond the fifteenth digit.
TEST(NumberText, DoublesInGeneralFormWithFifteenDigits) {
    struct Case {
        double value;
        const Culture& culture;
        const char* text;
    };
    const Case cases[] = {
        {0.0123, POINT_CULTURE, "0.0123"},
        {0.0123, COMMA_CULTURE, "0,0123"},
        {-0.0123, COMMA_CULTURE, "-0,0123"},
        {1.0 / 3.0, POINT_CULTURE, "0.333333333333333"},
        {0.1 + 0.2, POINT_CULTURE, "0.3"},
        {123456789012345.0, POINT_CULTURE, "123456789012345"},
        {1234567890123456.0, POINT_CULTURE, "1.23456789012346E+15"},
        {999999999999999.9, POINT_CULTURE, "1E+15"},
        {0.00001, POINT_CULTURE, "1E-05"},
        {0.0001, POINT_CULTURE, "0.0001"},
        {1.5e20, COMMA_CULTURE, "1,5E+20"},
        {1.0e100, POINT_CULTURE, "1E+100"},
        {-1.0e-100, POINT_CULTURE, "-1E-100"},
        {std::numeric_limits<double>::max(), POINT_CULTURE, "1.79769313486232E+308"},
        {std::numeric_limits<double>::denorm_min(), POINT_CULTURE, "4.94065645841247E-324"},
        {0.0, POINT_CULTURE, "0"},
        {-0.0, POINT_CULTURE, "-0"},
        {std::numeric_limits<double>::quiet_NaN(), POINT_CULTURE, "NaN"},
        {DOUBLE_INF, COMMA_CULTURE, "Infinity"},
        {-DOUBLE_INF, COMMA_CULTURE, "-Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText::FormatGeneral(c.value, c.culture), c.text) << c.text;
    }
}

// Neither grouping nor an exponent appears, even for 1.0e20. Rounding starts from the stored
// binary value, and a negative value that rounds to zero keeps its sign, so -0.001 gives "-0.00".
TEST(NumberText, FixedWithTwoDecimals) {
    struct Case {
        double value;
        const Culture& culture;
        const char* text;
    };
    const Case cases[] = {
        {59.996, POINT_CULTURE, "60.00"},
        {59.996, COMMA_CULTURE, "60,00"},
        {0.0, POINT_CULTURE, "0.00"},
        {1.5, POINT_CULTURE, "1.50"},
        {1.005, POINT_CULTURE, "1.00"},  // the stored value is just below 1.005
        {12345.678, COMMA_CULTURE, "12345,68"},
        {-3.14159, POINT_CULTURE, "-3.14"},
        {-0.001, POINT_CULTURE, "-0.00"},
        {1.0e20, POINT_CULTURE, "100000000000000000000.00"},
        {std::numeric_limits<double>::quiet_NaN(), POINT_CULTURE, "NaN"},
        {-DOUBLE_INF, POINT_CULTURE, "-Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText::FormatFixed2(c.value, c.culture), c.text) << c.text;
    }
    // The largest double, about 1.8E+308, has 309 digits before the separator; the separator and
    // two decimals add 3. A result cut to a shorter buffer would fail here.
    EXPECT_EQ(NumberText::FormatFixed2(std::numeric_limits<double>::max(), POINT_CULTURE).size(),
              309u + 3u);
}

TEST(NumberText, IntegersInPlainDecimal) {
    EXPECT_EQ(NumberText::FormatInt(0), "0");
    EXPECT_EQ(NumberText::FormatInt(7), "7");
    EXPECT_EQ(NumberText::FormatInt(-42), "-42");
    EXPECT_EQ(NumberText::FormatInt(1234567), "1234567");
    // The magnitude of the smallest int64 does not fit into an int64, so a formatter that negated
    // the value first would overflow.
    EXPECT_EQ(NumberText::FormatInt(std::numeric_limits<std::int64_t>::min()),
              "-9223372036854775808");
}

TEST(NumberText, CurrentCultureIsTheDefault) {
    // Kept for the last line, since the current culture is shared with whatever runs after this
    // test.
    const Culture before = Culture::Current();
    Culture::SetCurrent(COMMA_CULTURE);
    EXPECT_EQ(NumberText::FormatGeneral(125.5f), "125,5");
    EXPECT_EQ(NumberText::FormatGeneral(0.0123), "0,0123");
    EXPECT_EQ(NumberText::FormatFixed2(59.996), "60,00");
    // The parser follows the same default as the formatter; otherwise a text written under the
    // comma culture would be rejected when read back.
    EXPECT_EQ(NumberText::ParseGeneral("0,0123"), 0.0123);
    EXPECT_EQ(fmt::format("Timer: {}", NumberText::GeneralText{125.5f}), "Timer: 125,5")
        << "a log line's number reads as the label's";
    Culture::SetCurrent(POINT_CULTURE);
    EXPECT_EQ(NumberText::FormatGeneral(125.5f), "125.5");
    EXPECT_EQ(fmt::format("{}", NumberText::GeneralText{12345678.0f}), "1.234568E+07");
    EXPECT_EQ(NumberText::ParseGeneral("0.0123"), 0.0123);
    Culture::SetCurrent(before);
}

// The parser takes more than the formatter writes: a small e, a leading plus, and an exponent
// without sign or padding, as in "1e5". The result is an optional, so a comparison also fails when
// nothing was parsed.
TEST(NumberText, ParsesTheGeneralForm) {
    struct Case {
        const char* text;
        const Culture& culture;
        double value;
    };
    const Case cases[] = {
        {"0", POINT_CULTURE, 0.0},
        {"0.0123", POINT_CULTURE, 0.0123},
        {"0,0123", COMMA_CULTURE, 0.0123},
        {"1E-05", POINT_CULTURE, 0.00001},
        {"1.5E+20", POINT_CULTURE, 1.5e20},
        {"1,5E+20", COMMA_CULTURE, 1.5e20},
        {"1e5", POINT_CULTURE, 1.0e5},
        {"-2.5", POINT_CULTURE, -2.5},
        {"+2,5", COMMA_CULTURE, 2.5},
        {"1.7976931348623E+308", POINT_CULTURE, 1.7976931348623e308},
        {"Infinity", COMMA_CULTURE, DOUBLE_INF},
        {"-Infinity", POINT_CULTURE, -DOUBLE_INF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText::ParseGeneral(c.text, c.culture), c.value) << c.text;
    }
    // These two cannot be table rows: -0 compares equal to 0, so its sign bit needs its own check,
    // and NaN is not equal even to itself. Each assertion comes before the dereference, which an
    // empty optional does not allow.
    const auto negativeZero = NumberText::ParseGeneral("-0", POINT_CULTURE);
    ASSERT_TRUE(negativeZero);
    EXPECT_TRUE(*negativeZero == 0.0 && std::signbit(*negativeZero));
    const auto nan = NumberText::ParseGeneral("NaN", POINT_CULTURE);
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(*nan));
}

// The whole text has to match: no spaces or leftovers, one sign at most, digits in both mantissa
// and exponent, no group separators, and the exact spelling of the special words. A number beyond
// the double range, such as 1E400, gives nullopt and not Infinity.
TEST(NumberText, RejectsAnythingButTheWholeGeneralForm) {
    struct Case {
        const char* text;
        const Culture& culture;
    };
    const Case cases[] = {
        {"abc", POINT_CULTURE},
        {"", POINT_CULTURE},
        {"1.2.3", POINT_CULTURE},
        {"12abc", POINT_CULTURE},
        {" 1", POINT_CULTURE},
        {"1 ", POINT_CULTURE},
        {"-", POINT_CULTURE},
        {".", POINT_CULTURE},
        {"1E", POINT_CULTURE},
        {"1E+", POINT_CULTURE},
        {"E5", POINT_CULTURE},
        {"+-1", POINT_CULTURE},
        {"1..2", POINT_CULTURE},
        {"0x10", POINT_CULTURE},
        {"inf", POINT_CULTURE},
        {"nan", POINT_CULTURE},
        {"1E400", POINT_CULTURE},
        {"1,000.5", POINT_CULTURE},
        {"1.000,5", COMMA_CULTURE},
        // The other culture's separator: read as a group separator, 0.0123 would become 123.
        {"0,0123", POINT_CULTURE},
        {"0.0123", COMMA_CULTURE},
        // The largest double rounds up to 15 digits beyond the double range.
        {"1.79769313486232E+308", POINT_CULTURE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText::ParseGeneral(c.text, c.culture), std::nullopt) << c.text;
    }
}

// A decimal of at most 15 significant digits survives the way into a double and back to 15 digits.
// These values have no more than that, so they must return exactly equal, without a tolerance.
TEST(NumberText, ValuesOfFifteenDigitsSurviveTheStoredText) {
    const double values[] = {0.0123,
                             125.5,
                             1.5e20,
                             -123.456,
                             0.333333333333333,
                             6.02214076e23,
                             1.0e-300,
                             987654321098765.0,
                             2.5e-5};
    for (const Culture* culture : {&POINT_CULTURE, &COMMA_CULTURE}) {
        for (double value : values) {
            const std::string text = NumberText::FormatGeneral(value, *culture);
            EXPECT_EQ(NumberText::ParseGeneral(text, *culture), value) << text;
        }
    }
}

TEST(NumberText, AnyDoubleReadBackPrintsTheSameText) {
    // The fixed seed gives the same patterns on each run, so a failure can be repeated.
    std::mt19937_64 bits(20240601);
    int checked = 0;
    while (checked < 2000) {
        const std::uint64_t pattern = bits();
        double value = 0.0;
        // Copies the bits instead of converting the integer's value. Random bits spread over the
        // whole range of exponents, which random values from an interval would not.
        std::memcpy(&value, &pattern, sizeof value);
        // Patterns for NaN and the infinities are skipped before the count goes up, so 2000 finite
        // values are really checked.
        if (!std::isfinite(value)) {
            continue;
        }
        ++checked;
        const Culture& culture = checked % 2 == 0 ? POINT_CULTURE : COMMA_CULTURE;
        const std::string text = NumberText::FormatGeneral(value, culture);
        const auto parsed = NumberText::ParseGeneral(text, culture);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(NumberText::FormatGeneral(*parsed, culture), text);
        // A double can need 17 digits, so the value read back may differ from the first one.
        // Rounding to 15 digits moves it by at most half a unit of the last digit, 5e-15 of a
        // value such as 1.0, which stays below the limit of 1e-14.
        EXPECT_LE(std::abs(*parsed - value), std::abs(value) * 1e-14) << text;
    }
}

}  // namespace
