// The build list of scenes and the loading of one of them, by index or by name. A load takes
// effect at the start of the next frame; requests before then are one load (the last one).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

class World;

class SceneManager {
public:
    using Builder = std::function<void(World&)>;

    // Appends a scene to the build list; its build index is the list's length before.
    int AddScene(std::string name, Builder builder);
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    // The build index of the scene of that name, or -1.
    int IndexOf(std::string_view name) const;
    std::string_view NameOf(int index) const;

    // Requests a load; an unknown index or name is logged as an error and ignored.
    void LoadScene(int index);
    void LoadScene(std::string_view name);

    int activeSceneIndex() const { return active_; }
    std::string_view activeSceneName() const;
    bool loadPending() const { return pending_.has_value(); }

    // Raised after the new scene's objects were made and woken: build index, name.
    Event<int, const std::string&> sceneLoaded;

private:
    friend class World;
    struct Scene {
        std::string name;
        Builder builder;
    };
    std::vector<Scene> scenes_;
    std::optional<int> pending_;
    int active_ = -1;
};
