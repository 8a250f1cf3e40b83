// The ad-quality service, which watches the ads shown: started once with the app key and a
// configuration carrying the player's id and the callback that hears how the start went.
#pragma once

#include <memory>
#include <string>

namespace Sdk {

enum class AdQualityInitError { InvalidAppKey, AlreadyInitialized, InternalError };

// "InvalidAppKey", "AlreadyInitialized" or "InternalError".
const char* Name(AdQualityInitError error);

// Hears the outcome of the ad-quality start, on the engine thread.
class AdQualityInitCallback {
public:
    virtual ~AdQualityInitCallback() = default;
    virtual void OnInitSuccess() = 0;
    virtual void OnInitFailed(AdQualityInitError error, const std::string& message) = 0;
};

struct AdQualityConfig {
    std::string userId;
    std::shared_ptr<AdQualityInitCallback> initCallback;  // kept by the service until it answers
};

class AdQualitySdk {
public:
    virtual ~AdQualitySdk() = default;
    // May raise SdkError; otherwise the callback hears the outcome later.
    virtual void Initialize(const std::string& appKey, const AdQualityConfig& config) = 0;
};

}  // namespace Sdk
