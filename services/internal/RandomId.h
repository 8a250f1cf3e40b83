// New random identifiers (UUID version 4) for the install's user id and the attribution
// events' callback ids. Drawn from a source seeded by the device, not by the run's seed, so that
// two installs never share an id.
#pragma once

#include <string>

namespace Orvane::SDK {

namespace RandomId {

// 36 characters: lowercase hexadecimal digits in groups of 8-4-4-4-12 joined by hyphens.
std::string NewUuid();
// The same identifier as 32 lowercase hexadecimal digits without hyphens.
std::string NewUuidDigits();

}  // namespace RandomId

}  // namespace Orvane::SDK
