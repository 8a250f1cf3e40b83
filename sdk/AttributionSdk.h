// The attribution service: started with the app's configuration, it tracks events identified
// by tokens and the ad revenue of every impression.
#pragma once

#include <string>

#include "sdk/AttributionEvent.h"

namespace Sdk {

enum class AttributionEnvironment { Sandbox = 0, Production = 1 };

// "sandbox" or "production".
const char* Name(AttributionEnvironment environment);

struct AttributionConfig {
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    std::string socialAppId;
    bool costDataInAttribution = false;  // adds cost data to attribution callbacks
};

// The revenue of one ad impression.
struct AttributionAdRevenue {
    std::string source;
    double revenue = 0;
    std::string currency;
    std::string adRevenueNetwork;
    std::string adRevenueUnit;
    std::string adRevenuePlacement;
};

class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;
    // May raise SdkError.
    virtual void InitSdk(const AttributionConfig& config) = 0;
    virtual void TrackEvent(const AttributionEvent& event) = 0;
    virtual void TrackAdRevenue(const AttributionAdRevenue& adRevenue) = 0;
};

}  // namespace Sdk
