// The services' objects as the scenes hold them: the start-up, the ad manager and the other
// service objects for the loading scene, and the services test bench scene.
#pragma once

#include <functional>
#include <string_view>

class World;

namespace Orvane::SDK::ServicesScene {

inline constexpr std::string_view TEST_SCENE_NAME = "services-test";

// The service objects (each surviving one once) and the start-up sequencer, configured from
// the services' settings; `onFinished` (if any) runs each time the start-up completes. Call
// inside a scene build.
void BuildServiceObjects(World& world, std::function<void()> onFinished);

// The test bench: its screen, loading bar and the installed-app listing; and the service
// objects too when no ad manager lives yet (the bench opened first), so a reload of the
// bench builds them only once.
void BuildTestScene(World& world);

}  // namespace Orvane::SDK::ServicesScene
