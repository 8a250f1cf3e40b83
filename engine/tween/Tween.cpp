/*
 * Holds the set-up calls of one tween and the step that moves its target. `Tweens` calls `Advance`
 * with the frame time; that adds up the elapsed time and lets `Apply` write the eased value to the
 * transform or UI element. The return value says that the tween is over, while `reachedEnd_` tells
 * an arrival from a lost target.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/UiElement.h"

namespace {
// Frame times are floats: 0.3 s of frames may add up to a hair less.
constexpr float END_SLACK = 1e-5f;
}  // namespace

Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::OnStep(std::function<void()> callback) {
    onStep_ = std::move(callback);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::LandOnly() {
    landOnly_ = true;
    return *this;
}

// Only the reference that belongs to the kind is ever filled in, so the kind decides which one to
// ask.
bool Tween::TargetAlive() const {
    return kind_ == Kind::Slide ? static_cast<bool>(element_) : static_cast<bool>(object_);
}

GameObject* Tween::targetObject() const {
    if (kind_ != Kind::Slide) return object_.get();
    UiElement* element = element_.get();
    return element ? &element->gameObject() : nullptr;
}

bool Tween::Advance(float deltaTime) {
    // A lost target ends the tween with `reachedEnd_` still false, which keeps the completion
    // callback from running.
    if (!TargetAlive()) return true;
    elapsed_ += deltaTime;
    bool atEnd = elapsed_ + END_SLACK >= duration_;
    // The end passes exactly 1 and skips the division, so a duration of 0 lands on its first step
    // without dividing by zero.
    if (atEnd || !landOnly_) Apply(atEnd ? 1.0f : elapsed_ / duration_);
    reachedEnd_ = atEnd;
    return atEnd;
}

void Tween::Apply(float progress) {
    float eased = Evaluate(ease_, progress);
    switch (kind_) {
        case Kind::LocalJump: {
            glm::vec3 position = glm::mix(from_, to_, eased);
            if (jumps_ > 0 && progress < 1.0f) {
                // Each hop is a parabola over the straight line, `jumpPower_` high at its middle.
                float hop = eased * static_cast<float>(jumps_);
                // The fraction of the current hop, 0 to 1. With 2 jumps and an eased progress of
                // 0.25, hop and phase are 0.5, and 4 * 0.5 * 0.5 = 1 gives the full `jumpPower_`.
                float phase = hop - std::floor(hop);
                position.y += jumpPower_ * 4.0f * phase * (1.0f - phase);
            }
            // At the end `to_` itself is written, so no rounding from the interpolation remains;
            // the other kinds do the same.
            object_->transform().SetLocalPosition(progress < 1.0f ? position : to_);
            break;
        }
        case Kind::LocalRotate:
            object_->transform().SetLocalRotation(
                progress < 1.0f ? glm::slerp(fromRotation_, toRotation_, eased) : toRotation_);
            break;
        case Kind::Scale:
            object_->transform().SetLocalScale(progress < 1.0f ? glm::mix(from_, to_, eased) : to_);
            break;
        case Kind::Slide: {
            glm::vec3 position = progress < 1.0f ? glm::mix(from_, to_, eased) : to_;
            element_->position = glm::vec2(position);
            break;
        }
    }
}
