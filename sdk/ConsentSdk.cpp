/*
 * Turns a consent status into fixed text.
 */
#include "sdk/ConsentSdk.h"

namespace Sdk {

const char* Name(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
    }
    // A value matching no case, such as a cast integer, also reads as Unknown.
    return "Unknown";
}

}  // namespace Sdk
