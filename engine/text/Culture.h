// The number conventions of the player's device: which character separates the decimals in
// texts sent to the outside services and shown on labels. Set once per run.
#pragma once

#include <string_view>

struct Culture {
    char decimalSeparator = '.';

    bool operator==(const Culture&) const = default;

    // Decimal point, whatever the device says: for texts that must not depend on it.
    static Culture Invariant();
    // From a locale name such as "de_DE.UTF-8", "fr-FR" or "C". Decided by the language
    // code alone, from a short table of languages that write decimals with a comma; every
    // other name, including "C", "POSIX" and unknown ones, gets a decimal point.
    static Culture FromName(std::string_view localeName);
    // From the first of LC_ALL, LC_NUMERIC and LANG that is set and not empty; a decimal
    // point when none is.
    static Culture FromEnvironment();

    // The culture of this run: from the environment until SetCurrent is called. Set it at
    // start-up, before other threads format numbers.
    static const Culture& Current();
    static void SetCurrent(Culture culture);
};
