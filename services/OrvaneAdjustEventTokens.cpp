/*
 * Hands out the event tokens held by the current services' settings, by reference.
 */
#include "services/OrvaneAdjustEventTokens.h"

#include "services/ServicesSettings.h"

namespace Orvane::SDK {

const OrvaneAdjustEventTokens& OrvaneAdjustEventTokens::Current() {
    return ServicesSettings::Current().eventTokens;
}

}  // namespace Orvane::SDK
