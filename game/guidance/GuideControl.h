// A scene's guide steps, done one way in order: walking into the current step's trigger hides
// its marker and trigger, taps the phone and shows the next step; after the last step the next
// scene of the build list loads. The first touch of the screen hides the `arrow` hint for good.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/guidance/GuideObjects.h"

class GuideControl : public Component {
public:
    std::vector<GuideObjects> guideObjects;  // the remaining steps, the current one first
    Ref<GameObject> arrow;                   // a hint hidden on the first touch

    // The current step is done: on to the next one, or to the next scene after the last.
    void ChangeStep();

    void Update() override;
};
