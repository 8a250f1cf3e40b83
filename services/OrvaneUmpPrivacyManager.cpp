/*
 * Carries the consent flow through two callbacks to a single announcement. Start asks for the
 * consent information, OnConsentInfoUpdated goes on to the form and OnConsentGiven reads the
 * result; an error at either stage ends the flow with false. Announce is the one way out for every
 * path.
 */
#include "services/OrvaneUmpPrivacyManager.h"

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "services/OutsideServicesSystem.h"
#include "services/internal/TruthText.h"

namespace Orvane::SDK {

void OrvaneUmpPrivacyManager::Start() {
    consent().UpdateConsentInfo(Sdk::ConsentRequestParameters{},
                                [self = Ref<OrvaneUmpPrivacyManager>(*this)](
                                    const std::optional<Sdk::ConsentError>& error) {
                                    // The answer may come after this component is destroyed, so
                                    // the callback holds a Ref instead of this and does nothing
                                    // when it gives null.
                                    if (OrvaneUmpPrivacyManager* manager = self.get())
                                        manager->OnConsentInfoUpdated(error);
                                });
}

void OrvaneUmpPrivacyManager::OnConsentInfoUpdated(
    const std::optional<Sdk::ConsentError>& consentError) {
    if (consentError) {
        Log::Error("OrvaneSDK Error updating consent information: {}", consentError->message);
        Announce(false);
        return;
    }
    consent().LoadAndShowConsentFormIfRequired([self = Ref<OrvaneUmpPrivacyManager>(*this)](
                                                   const std::optional<Sdk::ConsentError>& error) {
        if (OrvaneUmpPrivacyManager* manager = self.get()) manager->OnConsentGiven(error);
    });
}

void OrvaneUmpPrivacyManager::OnConsentGiven(const std::optional<Sdk::ConsentError>& formError) {
    if (formError) {
        Log::Error("OrvaneSDK Error showing privacy options form with error: {}",
                   formError->message);
        Announce(false);
        return;
    }
    const bool canRequestAds = consent().CanRequestAds();
    // Comes before the status line, so whatever the listeners log during their start appears above
    // it.
    Announce(canRequestAds);
    Log::Info("OrvaneSDK User consent status: {} | Can request ads: {}",
              Sdk::Name(consent().GetConsentStatus()), TruthText(canRequestAds));
}

Sdk::ConsentSdk& OrvaneUmpPrivacyManager::consent() const {
    return *OutsideServicesSystem::Of(world()).services().consent;
}

void OrvaneUmpPrivacyManager::Announce(bool canRequestAds) {
    if (announced_) return;
    // Set before the event, so a listener that leads back here, or one that throws, cannot bring
    // about a second announcement.
    announced_ = true;
    OnUserInteracted.Invoke(canRequestAds);
}

}  // namespace Orvane::SDK
