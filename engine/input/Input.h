// The primary pointer (a finger on a phone, the mouse on a desktop) as the game sees it in one
// frame. The window, a bot or a test sets the raw state with `SetPointer` before a frame; at the
// start of the frame the state is latched, so that "gone down" and "gone up" hold for exactly
// that frame, also for a tap that went down and up between two frames. Positions are in pixels
// of the UI's reference screen (1080 x 1920, origin top left, y down), like the UI elements.
// A pinch or the mouse wheel asks the view to come closer or go farther, latched the same way.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/FrameSystem.h"

class Input : public FrameSystem {
public:
    // The world's input; added at frame start on first use.
    static Input& Of(World& world);

    // The pointer's raw state now; call as often as it changes.
    void SetPointer(bool held, glm::vec2 position);

    // A pinch or wheel step: the view's distance times `factor` (below 1 closer, above 1 farther).
    void Zoom(float factor);

    bool held() const { return held_; }
    bool downThisFrame() const { return down_; }
    bool upThisFrame() const { return up_; }
    // Where the pointer is, or was last seen.
    glm::vec2 position() const { return position_; }
    // The zoom asked for this frame, all its steps multiplied; 1 for none.
    float zoom() const { return zoom_; }

    // The frame-start latch.
    void Run(World& world) override;

private:
    bool rawHeld_ = false;
    glm::vec2 rawPosition_{0.0f};
    bool wentDown_ = false;  // since the last latch
    bool wentUp_ = false;
    float rawZoom_ = 1.0f;  // since the last latch

    bool held_ = false;
    bool down_ = false;
    bool up_ = false;
    glm::vec2 position_{0.0f};
    float zoom_ = 1.0f;
};
