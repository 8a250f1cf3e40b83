// What the ad-mediation service tells about one ad with each of its notifications: which unit
// and network served it and what its impression paid.
#pragma once

#include <optional>
#include <string>

namespace Sdk {

struct AdInfo {
    std::string adUnitId;
    std::string adFormat;  // "interstitial", "rewarded" or "banner"
    std::string adNetwork;
    std::optional<double> revenue;  // US dollars; none when the network does not report it

    // The text form used in log lines, e.g. "AdInfo{adUnitId: u1, adFormat: banner, ...}".
    std::string ToString() const;
};

}  // namespace Sdk
