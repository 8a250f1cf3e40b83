// Reads the device's advertising id through the engine's bridge to the phone platform.
#pragma once

#include <optional>
#include <string>

class Utils {
public:
    // The advertising id, or none (with an error line) when the platform cannot give one.
    static std::optional<std::string> GetAdvertisingID();
    static std::optional<std::string> GetAndroidAdID();
};
