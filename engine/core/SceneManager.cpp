/*
 * Keeps the build list and at most one requested load, which LoadScene only notes in pending_.
 */
#include "engine/core/SceneManager.h"

#include "engine/log/Log.h"

int SceneManager::AddScene(std::string name, Builder builder) {
    scenes_.push_back({std::move(name), std::move(builder)});
    return sceneCount() - 1;
}

int SceneManager::IndexOf(std::string_view name) const {
    // Among scenes of the same name the first added is found; later ones can be loaded only by
    // index.
    for (int i = 0; i < sceneCount(); ++i)
        if (scenes_[static_cast<std::size_t>(i)].name == name) return i;
    return -1;
}

std::string_view SceneManager::NameOf(int index) const {
    // Also answers activeSceneName while active_ is still -1, with an empty name.
    if (index < 0 || index >= sceneCount()) return {};
    return scenes_[static_cast<std::size_t>(index)].name;
}

void SceneManager::LoadScene(int index) {
    // A refused request leaves an earlier pending one in place.
    if (index < 0 || index >= sceneCount()) {
        Log::Error("Scene with build index {} is not in the build list ({} scenes)", index,
                   sceneCount());
        return;
    }
    pending_ = index;
}

void SceneManager::LoadScene(std::string_view name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("Scene '{}' is not in the build list", name);
        return;
    }
    pending_ = index;
}

std::string_view SceneManager::activeSceneName() const { return NameOf(active_); }
