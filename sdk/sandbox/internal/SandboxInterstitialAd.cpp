/*
 * Sets up the cycle with the interstitial settings, and null where a rewarded ad passes its reward
 * event.
 */
#include "sdk/sandbox/internal/SandboxInterstitialAd.h"

namespace Sdk {

SandboxInterstitialAd::SandboxInterstitialAd(SandboxAdMediationSdk& mediation,
                                             const std::string& adUnitId)
    : cycle_(mediation, "interstitial", adUnitId, mediation.config().interstitial, *this, nullptr) {
}

}  // namespace Sdk
