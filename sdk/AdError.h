// Why the ad-mediation service could not start, load an ad or show it: a code and a message.
#pragma once

#include <string>

namespace Sdk {

struct AdError {
    int code = 0;
    std::string message;
};

}  // namespace Sdk
