/*
 * Plays the consent flow as a small state machine on status_: an update moves it from Unknown to
 * Required or NotRequired, and an answered form moves it to Obtained. The answers reach the caller
 * later through service_, and CanRequestAds reads the state they leave behind.
 */
#include "sdk/sandbox/SandboxConsentSdk.h"

namespace Sdk {

SandboxConsentSdk::SandboxConsentSdk(const SandboxConfig::Consent& config, SandboxHost& host,
                                     Journal& journal)
    : config_(config), service_("consent", host, journal) {}

void SandboxConsentSdk::UpdateConsentInfo(const ConsentRequestParameters& parameters,
                                          Completion onComplete) {
    service_.Record("UpdateConsentInfo", parameters.tagForUnderAgeOfConsent);
    service_.After(config_.updateLatency, [this, onComplete = std::move(onComplete)] {
        // A failed update leaves the status as it was.
        if (config_.updateError) {
            onComplete(config_.updateError);
            return;
        }
        // An answer already given survives further updates, so the form is not asked for twice.
        if (status_ != ConsentStatus::Obtained)
            status_ = config_.formRequired ? ConsentStatus::Required : ConsentStatus::NotRequired;
        onComplete(std::nullopt);
    });
}

void SandboxConsentSdk::LoadAndShowConsentFormIfRequired(Completion onComplete) {
    service_.Record("LoadAndShowConsentFormIfRequired");
    // Also covers Unknown: before an update has succeeded, this completes without error and shows
    // no form.
    if (status_ != ConsentStatus::Required) {
        service_.After(0, [onComplete = std::move(onComplete)] { onComplete(std::nullopt); });
        return;
    }
    // A configured form error takes precedence over the person, so it can be tested with a screen
    // too.
    if (person_ && !config_.formError) {
        service_.After(0, [this, onComplete = std::move(onComplete)] {
            person_->ShowConsentForm([this, onComplete](bool accepted) {
                // Posted again so that onComplete does not run inside the person's own call.
                service_.After(0, [this, onComplete, accepted] {
                    status_ = ConsentStatus::Obtained;
                    accepted_ = accepted;
                    onComplete(std::nullopt);
                });
            });
        });
        return;
    }
    service_.After(config_.formLatency, [this, onComplete = std::move(onComplete)] {
        if (config_.formError) {
            onComplete(config_.formError);
            return;
        }
        status_ = ConsentStatus::Obtained;
        accepted_ = config_.accepts;
        onComplete(std::nullopt);
    });
}

bool SandboxConsentSdk::CanRequestAds() const {
    service_.Record("CanRequestAds");
    // A refusal in the form is the only "no"; where no form is needed, ads may be requested.
    if (status_ == ConsentStatus::Obtained) return accepted_;
    // Unknown and Required both give false here.
    return status_ == ConsentStatus::NotRequired;
}

ConsentStatus SandboxConsentSdk::GetConsentStatus() const {
    service_.Record("GetConsentStatus");
    return status_;
}

}  // namespace Sdk
