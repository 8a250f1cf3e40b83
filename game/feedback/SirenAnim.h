// A flashing siren light: after an opening phase in its own colour, its light material turns
// black and red in turn, each for `animTime` seconds of game time, for as long as it lives. The
// light is the second material of the object's MeshRenderer, copied for this object alone, so
// other objects that share the material keep their colour.
#pragma once

#include "engine/core/Component.h"

struct Material;
class MeshRenderer;

class SirenAnim : public Component {
public:
    float animTime = 0.5f;  // seconds of each phase

    void Awake() override;

private:
    Routine Flash();
    // Paints the light, taken afresh from the renderer: it may have been removed meanwhile.
    bool Paint(const glm::vec4& color);

    Ref<MeshRenderer> renderer_;
    Material* mat = nullptr;  // the light, this object's own copy
};
