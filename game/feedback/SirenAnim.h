// A flashing siren light: after an opening phase in its own colour, its light material turns
// black and red in turn, each for `animTime` seconds of game time, for as long as it lives. The
// light is the second material of the object's MeshRenderer, copied for this object alone, so
// other objects that share the material keep their colour.
#pragma once

#include "engine/core/Component.h"

struct Material;

class SirenAnim : public Component {
public:
    float animTime = 0.5f;  // seconds of each phase

    void Awake() override;

private:
    Routine Flash();

    // Owned by the MeshRenderer on the same object, which lives as long as this component.
    Material* mat = nullptr;
};
