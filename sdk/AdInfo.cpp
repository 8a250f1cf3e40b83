/*
 * Formats an ad's details as one line of text.
 */
#include "sdk/AdInfo.h"

#include <spdlog/fmt/fmt.h>

namespace Sdk {

std::string AdInfo::ToString() const {
    // A reported revenue of zero still prints as a number.
    const std::string revenueText = revenue ? fmt::format("{}", *revenue) : "none";
    return fmt::format("AdInfo{{adUnitId: {}, adFormat: {}, adNetwork: {}, revenue: {}}}", adUnitId,
                       adFormat, adNetwork, revenueText);
}

}  // namespace Sdk
