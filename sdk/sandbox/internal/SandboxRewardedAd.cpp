/*
 * Sets up the cycle with the rewarded settings and a pointer to OnAdRewarded.
 */
#include "sdk/sandbox/internal/SandboxRewardedAd.h"

namespace Sdk {

SandboxRewardedAd::SandboxRewardedAd(SandboxAdMediationSdk& mediation, const std::string& adUnitId)
    : cycle_(mediation, "rewarded", adUnitId, mediation.config().rewarded, *this, &OnAdRewarded) {}

}  // namespace Sdk
