/*
 * Logs both outcomes of the start at info level, a failure with the error's name and the message
 * it came with.
 */
#include "services/internal/AdQualitySdkCallback.h"

#include "engine/log/Log.h"

void AdQualitySdkCallback::OnInitSuccess() {
    Log::Info("ORVANESDK AdQuality SDK initialized successfully");
}

void AdQualitySdkCallback::OnInitFailed(Sdk::AdQualityInitError error, const std::string& message) {
    Log::Info("ORVANESDK AdQuality SDK initialization failed: {} message: {}", Sdk::Name(error),
              message);
}
