// The attribution service's event tokens for this app, one per kind of event. They are issued
// by the service and come from the services' settings (assets/services.json); an empty token
// means the settings did not give one.
#pragma once

#include <array>
#include <string>

namespace Orvane::SDK {

struct OrvaneAdjustEventTokens {
    static constexpr int LTV_LEVELS = 10;

    std::string INTERSTITIAL_CLICKED;
    std::string REWARDED_CLICKED;
    std::string LEVEL_STARTED;
    std::string LEVEL_COMPLETED;
    // LEVEL_COMPLETED_1 to LEVEL_COMPLETED_10: the value report at the end of levels 1 to 10.
    std::array<std::string, LTV_LEVELS> LEVEL_COMPLETED_N;

    // The token of the value report of `level` (1 to 10).
    const std::string& LevelCompleted(int level) const {
        return LEVEL_COMPLETED_N.at(static_cast<std::size_t>(level - 1));
    }

    // The tokens of this run's settings.
    static const OrvaneAdjustEventTokens& Current();
};

}  // namespace Orvane::SDK
