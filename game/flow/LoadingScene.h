// The loading scene's bar and scene choice: the bar creeps to half by itself; once told to load
// the game it runs to the end, then opens the character choice on a first run and the farm
// otherwise.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Slider.h"

class LoadingScene : public Component {
public:
    Ref<Slider> slider;  // the visible bar
    int gameScene = 0;   // build index of the farm scene
    bool shouldLoad = false;
    float maxBar = 0.5f;    // the bar fills this far by itself
    float progress = 0.0f;  // loading progress once asked to load

    // Asks for the game to load; bound in the scene, not called by the game's code.
    void LoadGameScene();

    void Update() override;
    void FixedUpdate() override;
};
