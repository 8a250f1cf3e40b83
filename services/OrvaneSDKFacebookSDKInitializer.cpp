#include "services/OrvaneSDKFacebookSDKInitializer.h"

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "services/OutsideServicesSystem.h"

namespace Orvane::SDK {

void OrvaneSDKFacebookSDKInitializer::Awake() { world().DontDestroyOnLoad(gameObject()); }

void OrvaneSDKFacebookSDKInitializer::Initialize(bool enableTracking) {
    Sdk::SocialSdk& social = *OutsideServicesSystem::Of(world()).services().social;
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    // The hide callback belongs to the engine's time, not to this object: the game must come
    // back even if this object is gone by then.
    World* gameWorld = &world();
    social.Init(
        [self = Ref<OrvaneSDKFacebookSDKInitializer>(*this), enableTracking] {
            if (OrvaneSDKFacebookSDKInitializer* initializer = self.get())
                initializer->InitCallback(enableTracking);
        },
        [gameWorld](bool isGameShown) { gameWorld->time().timeScale = isGameShown ? 1.0f : 0.0f; });
}

void OrvaneSDKFacebookSDKInitializer::InitCallback(bool) {
    Sdk::SocialSdk& social = *OutsideServicesSystem::Of(world()).services().social;
    if (!social.IsInitialized()) {
        Log::Error("Failed to Initialize the Facebook SDK");
        return;
    }
    social.ActivateApp();
    Log::Info("Initialized the Facebook SDK");
}

void OrvaneSDKFacebookSDKInitializer::SetTracking(bool) {}

}  // namespace Orvane::SDK
