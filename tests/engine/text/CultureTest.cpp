/*
 * Checks how the decimal separator is chosen: from a locale name, from the variables LC_ALL,
 * LC_NUMERIC and LANG, and from the culture last set as current. The first two tests walk tables
 * and compare the separator character. The third changes shared state, the current culture, so it
 * reads the old value first and puts it back at its end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/text/Culture.h"
#include "tests/engine/platform/ScopedEnvironment.h"

namespace {

// The language part decides, whether a region follows after an underscore or a hyphen or is
// missing, and in capitals too. It has to match as a whole: "de" gives the comma, while "deu" and
// "d" fall back to the point.
TEST(Culture, LocaleNamesPickTheDecimalSeparator) {
    struct Case {
        const char* name;
        char separator;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", ','}, {"fr_FR", ','}, {"ru_RU.UTF-8", ','},
        {"es_ES", ','},       {"it_IT", ','}, {"pt_BR.UTF-8", ','},
        {"nl_NL", ','},       {"tr_TR", ','}, {"fr_FR@euro", ','},
        {"de-AT", ','},       {"DE_de", ','}, {"de", ','},
        {"cs_CZ", ','},       {"da_DK", ','}, {"el_GR.UTF-8", ','},
        {"fi_FI", ','},       {"id_ID", ','}, {"nb_NO", ','},
        {"pl_PL", ','},       {"sv_SE", ','}, {"uk_UA.UTF-8", ','},
        {"en_US.UTF-8", '.'}, {"en_GB", '.'}, {"C", '.'},
        {"C.UTF-8", '.'},     {"POSIX", '.'}, {"", '.'},
        {"ja_JP", '.'},       {"zh_CN", '.'}, {"deu", '.'},
        {"d", '.'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Culture::FromName(c.name).decimalSeparator, c.separator) << c.name;
    }
    EXPECT_EQ(Culture::Invariant().decimalSeparator, '.');
}

// The first variable that is set and not empty decides alone: LC_ALL "C" gives the point although
// both others name de_DE.
TEST(Culture, EnvironmentFollowsLcAllThenLcNumericThenLang) {
    struct Case {
        std::optional<std::string> lcAll, lcNumeric, lang;
        char separator;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, '.'},
        {std::nullopt, std::nullopt, "de_DE.UTF-8", ','},
        {std::nullopt, "fr_FR.UTF-8", "en_US.UTF-8", ','},
        {std::nullopt, "en_US.UTF-8", "de_DE.UTF-8", '.'},
        {"C", "de_DE.UTF-8", "de_DE.UTF-8", '.'},
        {"ru_RU.UTF-8", "en_US.UTF-8", std::nullopt, ','},
        {"", "", "it_IT", ','},  // empty variables count as unset
    };
    for (const Case& c : cases) {
        // Made anew for each row, so that its lifetime covers just one case.
        ScopedEnvironment environment;
        environment.Set("LC_ALL", c.lcAll);
        environment.Set("LC_NUMERIC", c.lcNumeric);
        environment.Set("LANG", c.lang);
        EXPECT_EQ(Culture::FromEnvironment().decimalSeparator, c.separator)
            << c.lcAll.value_or("-") << " / " << c.lcNumeric.value_or("-") << " / "
            << c.lang.value_or("-");
    }
}

TEST(Culture, CurrentIsWhatWasLastSet) {
    const Culture before = Culture::Current();
    Culture::SetCurrent(Culture{','});
    EXPECT_EQ(Culture::Current().decimalSeparator, ',');
    Culture::SetCurrent(Culture::Invariant());
    EXPECT_EQ(Culture::Current().decimalSeparator, '.');
    Culture::SetCurrent(before);
}

}  // namespace
