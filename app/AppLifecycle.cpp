/*
 * Settles the assets folder before a run and brings the world's store to rest after it. AllSaved
 * reports the store's state at the moment it is asked, so its answer is about the whole run only
 * once Shutdown has returned.
 */
#include "app/AppLifecycle.h"

#include <ostream>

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
    // The pause comes first, so that what components write on hearing it is part of this flush.
    world.store().Flush();
    world.store().WaitDurable();
}

bool AllSaved(World& world, const std::filesystem::path& dataFolder, std::ostream& err) {
    if (!world.store().SavesFailing()) return true;
    err << world.store().UnsavedChanges() << " changes could not be saved to "
        << (dataFolder / "save.db").string() << " (the log says why)\n";
    return false;
}

}  // namespace AppLifecycle
