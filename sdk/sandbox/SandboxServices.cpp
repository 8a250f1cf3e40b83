/*
 * Builds the services around the shared host and journal and hands out pointers to them, which
 * stay valid only while this object lives.
 */
#include "sdk/sandbox/SandboxServices.h"

namespace Sdk {

// Members are built in declaration order, so random_ must stay ahead of adMediation_, which takes
// it.
SandboxServices::SandboxServices(const SandboxConfig& config, SandboxHost& host, Journal& journal)
    : random_(config.seed),
      consent_(config.consent, host, journal),
      adMediation_(config.adMediation, random_, host, journal),
      adQuality_(config.adQuality, host, journal),
      productAnalytics_(config.productAnalytics, host, journal),
      attribution_(config.attribution, host, journal),
      social_(config.social, host, journal),
      platform_(config.platform, config.device, host, journal) {}

void SandboxServices::SetPerson(SandboxPerson* person) {
    consent_.SetPerson(person);
    adMediation_.SetPerson(person);
}

OutsideServices SandboxServices::services() {
    return {&consent_,     &adMediation_, &adQuality_, &productAnalytics_,
            &attribution_, &social_,      &platform_};
}

}  // namespace Sdk
