// Floating-point to_chars and from_chars for the web toolchain's C++ library, over the C
// library's printf and strtod/strtof, which round exactly. Reading checks the text against
// the standard's pattern first, since strtod also takes what from_chars must refuse (leading
// spaces, a plus sign, hexadecimal without being asked), and reports a value too large or too
// small for the type as out of range without changing it.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {
namespace {

to_chars_result Print(char* first, char* last, double value, chars_format format, int precision) {
    if (precision < 0) precision = 6;
    const char* spec = "%.*g";
    if (format == chars_format::scientific) spec = "%.*e";
    if (format == chars_format::fixed) spec = "%.*f";
    if (format == chars_format::hex) spec = "%.*a";
    const int size = std::snprintf(nullptr, 0, spec, precision, value);
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), spec, precision, value);
    text.pop_back();
    if (format == chars_format::hex && text.find("0x") != string::npos) {
        text.erase(text.find("0x"), 2);
    }
    if (static_cast<ptrdiff_t>(text.size()) > last - first) {
        return {last, errc::value_too_large};
    }
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), errc{}};
}

bool IsDigit(char c, bool hex) {
    return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

// A character of the text "nan(...)" may carry between its brackets.
bool IsNanText(char c) {
    return IsDigit(c, false) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '_';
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
    const bool hex = format == chars_format::hex;
    const char* p = at;
    bool digits = false;
    for (; p != last && IsDigit(*p, hex); ++p) {
        digits = true;
        nonZero = nonZero || *p != '0';
    }
    if (p != last && *p == '.') {
        ++p;
        for (; p != last && IsDigit(*p, hex); ++p) {
            digits = true;
            nonZero = nonZero || *p != '0';
        }
    }
    if (!digits) return at;
    const bool mayHaveExponent =
        hex || (format & chars_format::scientific) == chars_format::scientific;
    const bool needsExponent = format == chars_format::scientific;
    const char mark = hex ? 'p' : 'e';
    if (mayHaveExponent && p != last && (*p | 0x20) == mark) {
        const char* e = p + 1;
        if (e != last && (*e == '+' || *e == '-')) ++e;
        if (e != last && IsDigit(*e, false)) {
            while (e != last && IsDigit(*e, false)) ++e;
            return e;
        }
    }
    return needsExponent ? at : p;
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
from_chars_result Parse(const char* first, const char* last, T& value, chars_format format) {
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
    std::string text = negative ? "-" : "";
    if (format == chars_format::hex) text += "0x";
    text.append(p, end);
    const T read = Read<T>(text.c_str());
    if (std::isinf(read) || (read == 0 && nonZero)) return {end, errc::result_out_of_range};
    value = read;
    return {end, errc{}};
}

}  // namespace

to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision) {
    return Print(first, last, value, format, precision);
}

to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                         int precision) {
    return Print(first, last, value, format, precision);
}

from_chars_result from_chars(const char* first, const char* last, float& value,
                             chars_format format) {
    return Parse(first, last, value, format);
}

from_chars_result from_chars(const char* first, const char* last, double& value,
                             chars_format format) {
    return Parse(first, last, value, format);
}

}  // namespace std
