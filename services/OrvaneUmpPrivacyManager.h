// Runs the consent flow of the consent service on its first frame (update the consent
// information, show the form when it is required) and announces the outcome once: true when
// ads may be requested, false when not or when the flow failed.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "sdk/ConsentSdk.h"

namespace Orvane::SDK {

class OrvaneUmpPrivacyManager : public Component {
public:
    Event<bool> OnUserInteracted;

    void Start() override;

    void OnConsentInfoUpdated(const std::optional<Sdk::ConsentError>& consentError);
    void OnConsentGiven(const std::optional<Sdk::ConsentError>& formError);

private:
    Sdk::ConsentSdk& consent() const;
    void Announce(bool canRequestAds);

    bool announced_ = false;
};

}  // namespace Orvane::SDK
