// The services test bench's loading bar: once told to load, it fills in 2 seconds of game time
// and then opens the scene with build index 1, exactly once.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

class SDKTestInitializer : public Component {
public:
    static constexpr int NEXT_SCENE = 1;

    Ref<Image> bar;  // scene-set
    bool loading = false;
    bool loaded = false;

    // Starts the filling; bound in the scene. A second call changes nothing.
    void Load();

    void Start() override;
    void Update() override;

private:
    void Show();

    float fill_ = 0.0f;
};
