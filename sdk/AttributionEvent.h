// One event for the attribution service: its token, a callback id, an optional deduplication id
// and the partner parameters in the order they were added.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Sdk {

struct AttributionEvent {
    explicit AttributionEvent(std::string token) : eventToken(std::move(token)) {}

    void AddPartnerParameter(std::string key, std::string value) {
        partnerParameters.emplace_back(std::move(key), std::move(value));
    }

    std::string eventToken;
    std::string callbackId;
    std::optional<std::string> deduplicationId;
    std::vector<std::pair<std::string, std::string>> partnerParameters;
};

}  // namespace Sdk
