// A full-screen ad between moments of play, for one ad unit.
#pragma once

#include "sdk/FullscreenAd.h"

namespace Sdk {

class InterstitialAd : public FullscreenAd {};

}  // namespace Sdk
