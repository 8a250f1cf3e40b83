// Starts the social service and reports each app activation to it; while the service covers
// the game with its own screens, game time stands still. Survives scene changes, so that a
// start that completes after the loading scene is still reported.
#pragma once

#include "engine/core/Component.h"

namespace Orvane::SDK {

class OrvaneSDKFacebookSDKInitializer : public Component {
public:
    void Awake() override;

    // `enableTracking` has no effect on Android. May raise the service's failure.
    void Initialize(bool enableTracking);
    // The start's completion: an activation when the service now reports itself started.
    void InitCallback(bool enableTracking);
    // The tracking switch of the social service; it has no effect on Android and does nothing.
    void SetTracking(bool enableTracking);
};

}  // namespace Orvane::SDK
