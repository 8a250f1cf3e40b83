// The remote settings that the product-analytics service delivers: whether they are ready,
// the service's update notification passed on, and one typed query that reads a value by key
// and parses it (32-bit integer, 32-bit float, text or truth value). One instance lives at a
// time; it survives scene changes.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/TypeInfo.h"

namespace Orvane::SDK {

class OrvaneRemoteConfigsManager : public Component,
                                   public SingleInstance<OrvaneRemoteConfigsManager> {
public:
    // Each time the service reports its remote settings updated.
    Event<> OnRemoteConfigsUpdated;
    // Once, on the first frame in which the settings are seen ready after having been not ready.
    Event<> OnRemoteConfigReady;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Asks the service now.
    bool IsRemoteConfigsReady() const;

    // True when `result` holds the value of `key` read from the remote settings. Settings not
    // ready or key absent: false, silently. A value that does not parse as T, a T other than the
    // four supported, or a failure of the service: false with one error line. `result` is T's
    // default unless true is returned. Never fails.
    template <typename T>
    bool TryGetRemoteConfigValue(const std::string& key, T& result) {
        result = T{};
        if (!IsRemoteConfigsReady()) return false;
        try {
            std::optional<std::string> text = ReadValue(key);
            if (!text) return false;
            T parsed{};
            if (!Convert(*text, parsed))
                throw std::runtime_error("Unsupported type: " +
                                         std::string(TypeInfo::Demangle(typeid(T).name())));
            result = std::move(parsed);
            return true;
        } catch (const std::exception& failure) {
            LogFetchError(key, failure.what());
            return false;
        }
    }

private:
    std::optional<std::string> ReadValue(const std::string& key) const;
    void OnRemoteConfigsUpdatedHandler();
    static void LogFetchError(const std::string& key, const char* message);

    // Surrounding white space, optional sign, decimal digits, within range.
    static bool Convert(const std::string& text, int& result);
    // The device's number format: sign, decimal separator, exponent, group separators.
    static bool Convert(const std::string& text, float& result);
    static bool Convert(const std::string& text, std::string& result);
    // "true" or "false" in any letter case, surrounding white space allowed.
    static bool Convert(const std::string& text, bool& result);
    template <typename U>
    static bool Convert(const std::string&, U&) {
        return false;
    }

    bool isRemoteConfigsReady_ = false;
    std::optional<ListenerId> updateSubscription_;
};

}  // namespace Orvane::SDK
