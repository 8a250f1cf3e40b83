/*
 * Awake checks that there is a light material and starts one endless routine, which waits a phase
 * before each repaint. The routine ends for good once the material can't be found, as only Awake
 * starts it.
 */
#include "game/feedback/SirenAnim.h"

#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"

namespace {

constexpr glm::vec4 BLACK{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 RED{1.0f, 0.0f, 0.0f, 1.0f};
constexpr int LIGHT_MATERIAL = 1;

}  // namespace

void SirenAnim::Awake() {
    renderer_ = GetComponent<MeshRenderer>();
    mat = renderer_ ? renderer_->MaterialAt(LIGHT_MATERIAL) : nullptr;
    if (!mat) {
        Log::Warning("The siren on '{}' has no second material to flash", gameObject().name);
        return;
    }
    StartRoutine(Flash());
}

bool SirenAnim::Paint(const glm::vec4& color) {
    MeshRenderer* renderer = renderer_.get();
    // The same copy as before, unless the renderer's materials were shared or replaced since.
    mat = renderer ? renderer->MaterialAt(LIGHT_MATERIAL) : nullptr;
    // False tells Flash to stop; the pointer is fetched again before each write because an older
    // one could dangle.
    if (!mat) return false;
    mat->mainColor = color;
    return true;
}

Routine SirenAnim::Flash() {
    for (;;) {
        // Waiting before the first paint gives the opening phase in the light's own colour.
        co_await Wait{animTime};
        if (!Paint(BLACK)) co_return;
        co_await Wait{animTime};
        if (!Paint(RED)) co_return;
    }
}
