// One running change of a value over a duration of game time: a jump arc or rotation or scale of
// a transform, or the slide of a UI element. Made by `Tweens`; the reference it hands out is for
// setting the tween up at once (`.OnComplete(...)`, `.OnStep(...)`), not for keeping: a finished
// tween is reused.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

class GameObject;
class UiElement;

class Tween {
public:
    // Called once when the tween reaches its end value; never when its target was destroyed
    // first. A callback that throws is logged as one error line.
    Tween& OnComplete(std::function<void()> callback);
    // Called after every frame in which the tween moved its value, the last one included, for
    // whoever keeps a state that follows the value. A callback that throws is logged too.
    Tween& OnStep(std::function<void()> callback);
    Tween& SetEase(Ease ease);
    // Sets no value on the way: the tween keeps its timing and callbacks and writes only its end
    // value, at its end (with its one step callback then). For a run nobody watches, where the
    // way is only for the eye.
    Tween& LandOnly();

private:
    friend class Tweens;
    enum class Kind { LocalJump, LocalRotate, Scale, Slide };

    // Moves the value by one frame; false while it runs on.
    bool Advance(float deltaTime);
    void Apply(float progress);
    bool TargetAlive() const;
    GameObject* targetObject() const;

    Kind kind_ = Kind::Scale;
    Ref<GameObject> object_;  // transform tweens
    Ref<UiElement> element_;  // slides
    glm::vec3 from_{0.0f};
    glm::vec3 to_{0.0f};
    glm::quat fromRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat toRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float jumpPower_ = 0.0f;
    int jumps_ = 0;
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
    long createdFrame_ = 0;
    Ease ease_ = Ease::OutQuad;
    bool finished_ = false;
    bool reachedEnd_ = false;
    bool landOnly_ = false;
    std::function<void()> onComplete_;
    std::function<void()> onStep_;
};
