/*
 * Picks the decimal separator from a locale name or the environment, and keeps one current culture
 * for the whole process.
 */
#include "engine/text/Culture.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace {

// Languages whose usual number format writes decimals with a comma. A country that differs
// from its language (es_MX, de_CH, ...) is not told apart.
constexpr std::array<std::string_view, 17> COMMA_LANGUAGES = {
    "cs", "da", "de", "el", "es", "fi", "fr", "id", "it",
    "nb", "nl", "pl", "pt", "ru", "sv", "tr", "uk",
};

std::string LanguageCode(std::string_view localeName) {
    // Cuts at the first separator, so "pt_BR.UTF-8" gives "pt"; a name without one is kept whole.
    const std::string_view language = localeName.substr(0, localeName.find_first_of("_-.@"));
    std::string lower(language);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

Culture& CurrentStorage() {
    // The environment is read once, at the first use; later changes to its variables have no
    // effect.
    static Culture current = Culture::FromEnvironment();
    return current;
}

}  // namespace

Culture Culture::Invariant() { return Culture{}; }

Culture Culture::FromName(std::string_view localeName) {
    const std::string language = LanguageCode(localeName);
    const bool comma = std::find(COMMA_LANGUAGES.begin(), COMMA_LANGUAGES.end(), language) !=
                       COMMA_LANGUAGES.end();
    return Culture{comma ? ',' : '.'};
}

Culture Culture::FromEnvironment() {
    // In POSIX order of precedence. The first non-empty value decides even if its language is not
    // listed: LC_ALL=C gives a point despite LANG=de_DE.
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return FromName(value);
        }
    }
    return Invariant();
}

const Culture& Culture::Current() { return CurrentStorage(); }

void Culture::SetCurrent(Culture culture) { CurrentStorage() = culture; }
