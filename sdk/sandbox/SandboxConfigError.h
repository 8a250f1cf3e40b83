// A sandbox configuration that cannot be used: the message names the file and the field.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace Sdk {

class SandboxConfigError : public std::runtime_error {
public:
    SandboxConfigError(const std::string& message, std::string field)
        : std::runtime_error(message), field_(std::move(field)) {}

    // The dotted path of the field at fault, e.g. "adMediation.interstitial.fillRate"; empty when
    // the file as a whole is at fault.
    const std::string& field() const { return field_; }

private:
    std::string field_;
};

}  // namespace Sdk
