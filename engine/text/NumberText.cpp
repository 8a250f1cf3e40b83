/*
 * Turns numbers into text and back without the C++ locale: the caller's `Culture` supplies the
 * decimal separator. General formatting first answers NaN and infinities by name, then breaks the
 * value into sign, digits and decimal exponent, and lays these out in fixed or exponent form.
 * Parsing goes the other way: it checks the text against a strict grammar and only then hands a
 * copy with "." as separator to the standard number reader.
 */
#include "engine/text/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace NumberText {
namespace {

constexpr int FLOAT_DIGITS = 7;
constexpr int DOUBLE_DIGITS = 15;

// A finite value rounded to a number of significant digits: digits without trailing zeros
// (at least one) and the decimal exponent of the first one.
struct Rounded {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// Takes finite values only, since the parsing below relies on the "e" that the scientific form
// has. The value 1500 as a float becomes "1.500000e+03", which leaves digits "15" and exponent 3.
template <typename T>
Rounded Round(T value, int significantDigits) {
    // "-d.ddddde+XX", correctly rounded from the exact binary value.
    std::array<char, 48> buffer{};
    // The precision counts digits after the point, and one digit stands before it, hence one less.
    // The longest text, a negative double with a three-digit exponent, takes 22 characters and so
    // fits.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::scientific, significantDigits - 1);
    std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));

    Rounded rounded;
    rounded.negative = text.front() == '-';
    if (rounded.negative) {
        text.remove_prefix(1);
    }
    const std::size_t e = text.find('e');
    for (char c : text.substr(0, e)) {
        if (c != '.') {
            rounded.digits += c;
        }
    }
    // For zero no other digit is found, and npos + 1 wraps to 0, so the whole string is erased.
    // The check that follows then puts a single "0" back.
    rounded.digits.erase(rounded.digits.find_last_not_of('0') + 1);
    if (rounded.digits.empty()) {
        rounded.digits.push_back('0');
    }
    std::string_view exponent = text.substr(e + 1);
    // std::from_chars takes a leading "-" but no "+", so only the plus has to go.
    if (exponent.front() == '+') {
        exponent.remove_prefix(1);
    }
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), rounded.exponent);
    return rounded;
}

// Places the separator by the exponent. Digits "125" give "0.00125" with exponent -3 (two zeros
// filled in), "12.5" with exponent 1 and "12500" with exponent 4, where zeros fill up the integer
// part and no separator is written.
std::string FixedForm(const Rounded& r, char separator) {
    std::string text;
    if (r.negative) text += '-';
    if (r.exponent < 0) {
        text += '0';
        text += separator;
        text.append(static_cast<std::size_t>(-r.exponent - 1), '0');
        text += r.digits;
        return text;
    }
    const auto integerDigits = static_cast<std::size_t>(r.exponent) + 1;
    if (r.digits.size() <= integerDigits) {
        text += r.digits;
        text.append(integerDigits - r.digits.size(), '0');
        return text;
    }
    text.append(r.digits, 0, integerDigits);
    text += separator;
    text.append(r.digits, integerDigits);
    return text;
}

// Digits "15" with exponent 20 give "1.5E+20"; a single digit "2" with exponent -7 gives "2E-07",
// without a separator.
std::string ExponentForm(const Rounded& r, char separator) {
    std::string text;
    if (r.negative) text += '-';
    text += r.digits.front();
    if (r.digits.size() > 1) {
        text += separator;
        text.append(r.digits, 1);
    }
    text += 'E';
    text += r.exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(r.exponent);
    // Pads to two exponent digits; a three-digit exponent is written in full.
    if (magnitude < 10) {
        text += '0';
    }
    text += std::to_string(magnitude);
    return text;
}

std::optional<std::string> NonFiniteText(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    return std::nullopt;
}

// NaN and infinities must be answered before `Round`, which can only take apart a finite number.
template <typename T>
std::string General(T value, int significantDigits, const Culture& culture) {
    if (auto text = NonFiniteText(value)) {
        return *text;
    }
    // The notation is chosen by the exponent after rounding. The double 999999999999999.9 rounds
    // at 15 digits to 1 with exponent 15, so it is written "1E+15" and not as sixteen fixed
    // digits.
    const Rounded rounded = Round(value, significantDigits);
    if (rounded.exponent > -5 && rounded.exponent < significantDigits) {
        return FixedForm(rounded, culture.decimalSeparator);
    }
    return ExponentForm(rounded, culture.decimalSeparator);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Returns the first position at or after `at` that holds no digit, which is `at` itself when there
// is none. Callers take the difference as the length of the run.
std::size_t SkipDigits(std::string_view text, std::size_t at) {
    while (at < text.size() && IsDigit(text[at])) {
        ++at;
    }
    return at;
}

// True when the whole text is [sign] digits [separator digits] [E [sign] digits] with at
// least one digit before the exponent.
bool IsGeneralForm(std::string_view text, char separator) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    const std::size_t integerStart = at;
    at = SkipDigits(text, at);
    std::size_t mantissaDigits = at - integerStart;
    if (at < text.size() && text[at] == separator) {
        const std::size_t fractionStart = ++at;
        at = SkipDigits(text, at);
        mantissaDigits += at - fractionStart;
    }
    // Digits on either side of the separator are enough: "5." and ".5" pass, while "", "-" and a
    // lone separator fail.
    if (mantissaDigits == 0) {
        return false;
    }
    if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        const std::size_t exponentStart = at;
        at = SkipDigits(text, at);
        // An exponent mark needs digits after it, so "1E" and "1E+" fail.
        if (at == exponentStart) {
            return false;
        }
    }
    // Anything left over fails the text, such as a second separator, a trailing space or a
    // separator of another culture.
    return at == text.size();
}

}  // namespace

// Kept apart from the double overload so that the value is rounded as a float: 0.1f gives "0.1",
// whereas widened and written with 15 digits it would be "0.100000001490116".
std::string FormatGeneral(float value, const Culture& culture) {
    return General(value, FLOAT_DIGITS, culture);
}

std::string FormatGeneral(double value, const Culture& culture) {
    return General(value, DOUBLE_DIGITS, culture);
}

std::string FormatFixed2(double value, const Culture& culture) {
    if (auto text = NonFiniteText(value)) {
        return *text;
    }
    // Enough for every finite double written out in full.
    std::array<char, 320> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, 2);
    std::string text(buffer.data(), result.ptr);
    // Two fixed decimals put the separator third from the end, whatever the length: in "60.00"
    // that is index 2.
    text[text.size() - 3] = culture.decimalSeparator;
    return text;
}

std::string FormatInt(std::int64_t value) { return std::to_string(value); }

std::optional<double> ParseGeneral(std::string_view text, const Culture& culture) {
    if (text == "NaN") {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (text == "Infinity" || text == "-Infinity") {
        return text.front() == '-' ? -std::numeric_limits<double>::infinity()
                                   : std::numeric_limits<double>::infinity();
    }
    // Needed before the number reader, which would also accept spellings such as "inf" and would
    // stop quietly at trailing characters. Passing also proves that the text is not empty, so its
    // first character may be read below.
    if (!IsGeneralForm(text, culture.decimalSeparator)) {
        return std::nullopt;
    }
    // The number reader takes no "+" and only "." as the separator.
    if (text.front() == '+') {
        text.remove_prefix(1);
    }
    // A copy, because the caller's text is only viewed and the separator has to be replaced. The
    // check above let at most one separator through, so replacing the first is enough: "1,5"
    // becomes "1.5".
    std::string normalized(text);
    if (const std::size_t at = normalized.find(culture.decimalSeparator); at != std::string::npos) {
        normalized[at] = '.';
    }
    double value = 0.0;
    const auto result =
        std::from_chars(normalized.data(), normalized.data() + normalized.size(), value);
    // The grammar sets no limit on the size of the number, so "1E999" gets this far and is turned
    // down here as out of range.
    if (result.ec != std::errc{} || result.ptr != normalized.data() + normalized.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace NumberText
