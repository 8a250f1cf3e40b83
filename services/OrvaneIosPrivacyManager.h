// The iPhone's privacy prompt; it has no behaviour on Android, and the start-up holds it only so
// that the scene can name it.
#pragma once

#include "engine/core/Component.h"

namespace Orvane::SDK {

class OrvaneIosPrivacyManager : public Component {};

}  // namespace Orvane::SDK
