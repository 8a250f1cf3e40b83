/*
 * Names the attribution environment; any value but Production reads as sandbox.
 */
#include "sdk/AttributionSdk.h"

namespace Sdk {

const char* Name(AttributionEnvironment environment) {
    return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

}  // namespace Sdk
