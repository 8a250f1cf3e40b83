#include "app/AppLifecycle.h"

#include "engine/core/World.h"
#include "engine/platform/Assets.h"
#include "engine/store/SaveStore.h"

namespace AppLifecycle {

std::optional<std::string> ChooseAssets(const std::optional<std::filesystem::path>& chosen) {
    if (!chosen && Assets::HasFolder()) return std::nullopt;
    Assets::Location location = Assets::Find(chosen);
    if (location.folder.empty()) return location.error;
    Assets::UseFolder(location.folder);
    return std::nullopt;
}

void Shutdown(World& world) {
    world.SetApplicationPaused(true);
    world.store().Flush();
    world.store().WaitDurable();
}

}  // namespace AppLifecycle
