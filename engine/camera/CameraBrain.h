// Decides what the screen shows: the live (active and enabled) virtual camera of the highest
// priority, the one that went live last among equals; when another camera becomes the live
// one, the view blends to it over `blendTime` seconds of unscaled time (eased in and out; the
// very first camera is shown at once). With no live camera the view stays where it was. A
// scene keeps its player's camera live at the lowest priority, so that it is shown whenever
// no other camera is. Runs headless too, so tests can ask which camera is shown.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"

class VirtualCamera;

struct CameraView {
    glm::vec3 position{0.0f, 10.0f, -10.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 40.0f;
};

class CameraBrain : public FrameSystem {
public:
    // The world's brain, added at the navigation phase's end on first use.
    static CameraBrain& Of(World& world);

    float blendTime = 0.8f;
    // Width over height of the picture the view is drawn on: the window sets it each frame, so
    // that a scene can frame what it shows; headless, a phone held upright.
    float aspect = 9.0f / 16.0f;

    // The camera being shown (blended to), or null when none is live.
    VirtualCamera* live() const;
    // The view to draw this frame.
    const CameraView& view() const { return view_; }
    // True while a blend between two cameras is under way.
    bool blending() const { return blendLeft_ > 0.0f; }

    void Run(World& world) override;

private:
    friend class VirtualCamera;
    void WentLive(VirtualCamera& camera);
    // The live camera to show: highest priority, then the latest to go live.
    VirtualCamera* Choose();
    void Show(const VirtualCamera& camera, float unscaledDeltaTime);

    std::vector<Ref<VirtualCamera>> cameras_;  // those that went live, until they are not
    Ref<VirtualCamera> live_;
    bool shown_ = false;  // some camera was shown already
    CameraView view_;
    CameraView blendFrom_;
    float blendLeft_ = 0.0f;
    unsigned long liveCounter_ = 0;
};
