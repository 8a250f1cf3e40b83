// The consent service: it learns whether this player must be asked for consent, shows its form
// when needed and then says whether ads may be requested.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Sdk {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

// "Unknown", "NotRequired", "Required" or "Obtained".
const char* Name(ConsentStatus status);

// What the consent service reports when an update or its form fails.
struct ConsentError {
    int code = 0;
    std::string message;
};

// The request parameters of an update; the game always sends the defaults.
struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

class ConsentSdk {
public:
    using Completion = std::function<void(const std::optional<ConsentError>& error)>;

    virtual ~ConsentSdk() = default;

    // Asks the service for the player's consent information; `onComplete` runs later with an
    // error or none.
    virtual void UpdateConsentInfo(const ConsentRequestParameters& parameters,
                                   Completion onComplete) = 0;
    // Shows the form when the updated information requires it; `onComplete` runs once the player
    // has answered (or at once, later, when no form is needed) with an error or none.
    virtual void LoadAndShowConsentFormIfRequired(Completion onComplete) = 0;
    virtual bool CanRequestAds() const = 0;
    virtual ConsentStatus GetConsentStatus() const = 0;
};

}  // namespace Sdk
