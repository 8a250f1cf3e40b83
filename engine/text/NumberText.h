// Numbers as the outside services and the labels read them: the general form with 7
// significant digits for 32-bit floats and 15 for 64-bit ones, two fixed decimals for
// timers, plain decimal integers, and reading the general form back.
#pragma once

#include <spdlog/fmt/fmt.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/text/Culture.h"

namespace NumberText {

// Rounded to 7 (float) or 15 (double) significant digits, trailing zeros dropped. Fixed
// notation while the decimal exponent is above -5 and below the digit count, otherwise
// "1.234568E+07" / "1E-05" (sign and at least two exponent digits). Negative zero keeps its
// sign ("-0"); NaN is "NaN", infinities "Infinity" and "-Infinity".
std::string FormatGeneral(float value, const Culture& culture = Culture::Current());
std::string FormatGeneral(double value, const Culture& culture = Culture::Current());

// A float that a log line writes in the general form, put together only when the line is:
// a per-frame line that the log folds in costs no number text.
struct GeneralText {
    float value;
};

// Exactly two decimals, rounded: 59.996 gives "60.00".
std::string FormatFixed2(double value, const Culture& culture = Culture::Current());

// Plain decimal digits with a leading "-" when negative.
std::string FormatInt(std::int64_t value);

// Reads what FormatGeneral writes: an optional sign, digits with at most one decimal
// separator of the culture, an optional exponent ("E-05", "e5"), or exactly "NaN",
// "Infinity", "-Infinity". The whole text must match: spaces, group separators, the other
// culture's separator or a value beyond the double range give nullopt.
std::optional<double> ParseGeneral(std::string_view text,
                                   const Culture& culture = Culture::Current());

}  // namespace NumberText

template <>
struct fmt::formatter<NumberText::GeneralText> : fmt::formatter<std::string_view> {
    template <typename Context>
    auto format(NumberText::GeneralText number, Context& context) const {
        return fmt::formatter<std::string_view>::format(NumberText::FormatGeneral(number.value),
                                                        context);
    }
};
