// Hears how the ad-quality service's start went and writes it to the log.
#pragma once

#include "sdk/AdQualitySdk.h"

class AdQualitySdkCallback final : public Sdk::AdQualityInitCallback {
public:
    void OnInitSuccess() override;
    void OnInitFailed(Sdk::AdQualityInitError error, const std::string& message) override;
};
