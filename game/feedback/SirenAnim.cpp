#include "game/feedback/SirenAnim.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"

namespace {

constexpr glm::vec4 BLACK{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 RED{1.0f, 0.0f, 0.0f, 1.0f};
constexpr int LIGHT_MATERIAL = 1;

}  // namespace

void SirenAnim::Awake() {
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    mat = renderer ? renderer->MaterialAt(LIGHT_MATERIAL) : nullptr;
    if (!mat) {
        Log::Warning("The siren on '{}' has no second material to flash", gameObject().name);
        return;
    }
    StartRoutine(Flash());
}

Routine SirenAnim::Flash() {
    for (;;) {
        co_await Wait{animTime};
        mat->mainColor = BLACK;
        co_await Wait{animTime};
        mat->mainColor = RED;
    }
}
