// The product-analytics service: progression and ad events, the tracking-authorisation request
// of the iPhone, and the remote configurations it delivers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "sdk/AnalyticsTypes.h"

namespace Sdk {

// Hears the player's answer to the tracking-authorisation request, on the engine thread.
class TrackingAuthorizationListener {
public:
    virtual ~TrackingAuthorizationListener() = default;
    virtual void OnNotDetermined() = 0;
    virtual void OnRestricted() = 0;
    virtual void OnDenied() = 0;
    virtual void OnAuthorized() = 0;
};

class ProductAnalyticsSdk {
public:
    virtual ~ProductAnalyticsSdk() = default;

    // May raise SdkError. The remote configurations are fetched after it.
    virtual void Initialize() = 0;
    // The service keeps the listener until it has answered.
    virtual void RequestTrackingAuthorization(
        std::shared_ptr<TrackingAuthorizationListener> listener) = 0;

    virtual void AddProgressionEvent(ProgressionStatus status,
                                     const std::string& progression01) = 0;
    virtual void AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                     const std::string& progression02,
                                     const std::string& progression03) = 0;
    virtual void AddAdEvent(AdAction action, AdType type, const std::string& adSdkName,
                            const std::string& adPlacement, std::int64_t duration) = 0;

    virtual bool IsRemoteConfigsReady() const = 0;
    // The text of a remote configuration, or none when the key is absent.
    virtual std::optional<std::string> GetRemoteConfigsValueAsString(const std::string& key) = 0;

    // Raised each time the remote configurations were (re)delivered.
    Event<> OnRemoteConfigsUpdated;
};

}  // namespace Sdk
