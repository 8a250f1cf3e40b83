#include "sdk/sandbox/SandboxRandom.h"

namespace Sdk {

double SandboxRandom::Next() {
    // The top 53 bits as a fraction: exact, and unlike the standard distributions the same on
    // every standard library.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

}  // namespace Sdk
