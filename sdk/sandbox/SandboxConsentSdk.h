// The consent service on this machine: the update answers after a latency (or with the
// scripted error); a required form is "answered" after the person's scripted time with the
// scripted choice, or by the person at the screen when one is set (SandboxPerson). Nothing is
// remembered between runs.
#pragma once

#include "sdk/ConsentSdk.h"
#include "sdk/sandbox/SandboxConfig.h"
#include "sdk/sandbox/SandboxPerson.h"
#include "sdk/sandbox/SandboxService.h"

namespace Sdk {

class SandboxConsentSdk final : public ConsentSdk {
public:
    SandboxConsentSdk(const SandboxConfig::Consent& config, SandboxHost& host, Journal& journal);

    void UpdateConsentInfo(const ConsentRequestParameters& parameters,
                           Completion onComplete) override;
    void LoadAndShowConsentFormIfRequired(Completion onComplete) override;
    bool CanRequestAds() const override;
    ConsentStatus GetConsentStatus() const override;

    void SetPerson(SandboxPerson* person) { person_ = person; }

private:
    SandboxConfig::Consent config_;
    SandboxService service_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool accepted_ = false;
    SandboxPerson* person_ = nullptr;
};

}  // namespace Sdk
