/*
 * Turns an ad-quality start error into fixed text.
 */
#include "sdk/AdQualitySdk.h"

namespace Sdk {

const char* Name(AdQualityInitError error) {
    switch (error) {
        case AdQualityInitError::InvalidAppKey:
            return "InvalidAppKey";
        case AdQualityInitError::AlreadyInitialized:
            return "AlreadyInitialized";
        case AdQualityInitError::InternalError:
            return "InternalError";
    }
    // Reached only by a value outside the enumeration, such as a cast integer.
    return "InternalError";
}

}  // namespace Sdk
