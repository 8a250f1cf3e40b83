// One shown ad as the ad-mediation service reports it for revenue tracking.
#pragma once

#include <optional>
#include <string>

namespace Sdk {

struct ImpressionData {
    std::string adUnit;  // the ad unit identifier
    std::string adFormat;
    std::string adNetwork;
    std::string placement;
    std::optional<double> revenue;  // US dollars; none when the network does not report it
};

}  // namespace Sdk
