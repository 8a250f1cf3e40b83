/*
 * Checks chain through the returned reference; after the first failure ok_ stays false, so later
 * ones write nothing.
 */
#include "game/production/Wiring.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/text/ShortText.h"

Wiring& Wiring::Require(bool holds, std::string_view field, std::string_view what) {
    if (holds || !ok_) return *this;
    ok_ = false;
    Log::Error("{} on '{}': {} {}; it does nothing", component_.typeName(),
               ShortText::Of(component_.gameObject().name), field, what);
    return *this;
}
