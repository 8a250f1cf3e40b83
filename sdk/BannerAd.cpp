/*
 * Names a banner position; any value but TopCenter reads as BottomCenter.
 */
#include "sdk/BannerAd.h"

namespace Sdk {

const char* Name(BannerPosition position) {
    return position == BannerPosition::TopCenter ? "TopCenter" : "BottomCenter";
}

}  // namespace Sdk
