#include "engine/camera/CameraBrain.h"

#include <algorithm>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"

namespace {
// Frame times are floats: a blend's frames may add up to a hair less than its time.
constexpr float BLEND_SLACK = 1e-5f;
}  // namespace

CameraBrain& CameraBrain::Of(World& world) {
    if (CameraBrain* brain = world.GetSystem<CameraBrain>()) return *brain;
    // Systems of a phase run in the order added: the navigation goes first, so that a camera
    // following a walking figure shows where it is in this frame, not where it was.
    Navigation::Of(world);
    return world.AddSystem<CameraBrain>(FramePhase::Navigation);
}

VirtualCamera* CameraBrain::live() const { return live_.get(); }

void CameraBrain::WentLive(VirtualCamera& camera) {
    camera.wentLive_ = ++liveCounter_;
    Ref<VirtualCamera> ref(camera);
    if (std::find(cameras_.begin(), cameras_.end(), ref) == cameras_.end()) cameras_.push_back(ref);
}

VirtualCamera* CameraBrain::Choose() {
    // Cameras that are gone or switched off leave the list; going live again brings them back.
    std::erase_if(cameras_, [](const Ref<VirtualCamera>& ref) {
        VirtualCamera* camera = ref.get();
        return !camera || !camera->live();
    });
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& ref : cameras_) {
        VirtualCamera* camera = ref.get();
        if (!best || camera->priority > best->priority ||
            (camera->priority == best->priority && camera->wentLive_ > best->wentLive_))
            best = camera;
    }
    return best;
}

void CameraBrain::Run(World& world) {
    VirtualCamera* best = Choose();
    if (!best) {
        live_ = nullptr;
        return;
    }
    if (best != live_.get()) {
        live_ = Ref<VirtualCamera>(*best);
        // Blend from what the screen shows now, also from the middle of another blend.
        blendFrom_ = view_;
        blendLeft_ = shown_ ? blendTime : 0.0f;
    }
    Show(*best, world.time().unscaledDeltaTime);
    shown_ = true;
}

void CameraBrain::Show(const VirtualCamera& camera, float unscaledDeltaTime) {
    CameraView target{camera.ViewPosition(), camera.ViewRotation(), camera.fieldOfView};
    blendLeft_ -= unscaledDeltaTime;
    if (blendLeft_ <= BLEND_SLACK || blendTime <= 0.0f) {
        blendLeft_ = 0.0f;
        view_ = target;
        return;
    }
    float progress = 1.0f - blendLeft_ / blendTime;
    float eased = progress * progress * (3.0f - 2.0f * progress);
    view_.position = glm::mix(blendFrom_.position, target.position, eased);
    view_.rotation = glm::slerp(blendFrom_.rotation, target.rotation, eased);
    view_.fieldOfView = glm::mix(blendFrom_.fieldOfView, target.fieldOfView, eased);
}
