// Floating-point to_chars and from_chars for the web toolchain's C++ library, over the C
// library's printf and strtod/strtof, which round exactly. Reading checks the text against
// the standard's pattern first, since strtod also takes what from_chars must refuse (leading
// spaces, a plus sign, hexadecimal), and reports a value too large or too small for the type
// as out of range without changing it. The hexadecimal form is not offered (the game writes
// and reads none, and this C library rounds it wrongly at some precisions): asked for, writing
// answers value_too_large and reading invalid_argument.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>

namespace std {
namespace {

// A text of `size` characters and its closing zero, or none when memory ran out.
std::unique_ptr<char[]> Buffer(size_t size) noexcept {
    return std::unique_ptr<char[]>(new (std::nothrow) char[size + 1]);
}

to_chars_result Print(char* first, char* last, double value, chars_format format,
                      int precision) noexcept {
    if (format == chars_format::hex) return {last, errc::value_too_large};
    if (precision < 0) precision = 6;
    const char* pattern = "%.*g";
    if (format == chars_format::scientific) pattern = "%.*e";
    if (format == chars_format::fixed) pattern = "%.*f";
    const auto size = static_cast<size_t>(std::snprintf(nullptr, 0, pattern, precision, value));
    const auto text = Buffer(size);
    if (!text || static_cast<ptrdiff_t>(size) > last - first) {
        return {last, errc::value_too_large};
    }
    std::snprintf(text.get(), size + 1, pattern, precision, value);
    return {std::copy(text.get(), text.get() + size, first), errc{}};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A character of the text "nan(...)" may carry between its brackets.
bool IsNanText(char c) {
    return IsDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '_';
}

bool StartsWithNoCase(const char* at, const char* last, const char* word) {
    const size_t n = std::strlen(word);
    if (static_cast<size_t>(last - at) < n) return false;
    for (size_t i = 0; i < n; ++i) {
        if ((at[i] | 0x20) != word[i]) return false;
    }
    return true;
}

// The end of the longest prefix of [at, last) that matches the pattern of `format`, and
// whether it has a digit other than zero; at itself when nothing matches.
const char* MatchNumber(const char* at, const char* last, chars_format format, bool& nonZero) {
    const char* p = at;
    bool digits = false;
    const auto takeDigits = [&] {
        for (; p != last && IsDigit(*p); ++p) {
            digits = true;
            nonZero = nonZero || *p != '0';
        }
    };
    takeDigits();
    if (p != last && *p == '.') {
        ++p;
        takeDigits();
    }
    if (!digits) return at;
    const bool mayHaveExponent = (format & chars_format::scientific) == chars_format::scientific;
    if (mayHaveExponent && p != last && (*p | 0x20) == 'e') {
        const char* e = p + 1;
        if (e != last && (*e == '+' || *e == '-')) ++e;
        if (e != last && IsDigit(*e)) {
            while (e != last && IsDigit(*e)) ++e;
            return e;
        }
    }
    return format == chars_format::scientific ? at : p;
}

template <typename T>
T Read(const char* text);
template <>
float Read<float>(const char* text) {
    return std::strtof(text, nullptr);
}
template <>
double Read<double>(const char* text) {
    return std::strtod(text, nullptr);
}

template <typename T>
from_chars_result Parse(const char* first, const char* last, T& value,
                        chars_format format) noexcept {
    if (format == chars_format::hex) return {first, errc::invalid_argument};
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    if (StartsWithNoCase(p, last, "inf")) {
        p += StartsWithNoCase(p, last, "infinity") ? 8 : 3;
        value = negative ? -INFINITY : INFINITY;
        return {p, errc{}};
    }
    if (StartsWithNoCase(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && IsNanText(*q)) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        value = negative ? -NAN : NAN;
        return {p, errc{}};
    }
    bool nonZero = false;
    const char* end = MatchNumber(p, last, format, nonZero);
    if (end == p) return {first, errc::invalid_argument};
    // The C reader needs a closing zero.
    const auto size = static_cast<size_t>(end - first);
    const auto text = Buffer(size);
    if (!text) return {first, errc::not_enough_memory};
    *std::copy(first, end, text.get()) = '\0';
    const T read = Read<T>(text.get());
    if (std::isinf(read) || (read == 0 && nonZero)) return {end, errc::result_out_of_range};
    value = read;
    return {end, errc{}};
}

}  // namespace

to_chars_result to_chars(char* first, char* last, float value, chars_format format,
                         int precision) noexcept {
    return Print(first, last, value, format, precision);
}

to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                         int precision) noexcept {
    return Print(first, last, value, format, precision);
}

from_chars_result from_chars(const char* first, const char* last, float& value,
                             chars_format format) noexcept {
    return Parse(first, last, value, format);
}

from_chars_result from_chars(const char* first, const char* last, double& value,
                             chars_format format) noexcept {
    return Parse(first, last, value, format);
}

}  // namespace std
