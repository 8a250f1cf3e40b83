// The farmer's walking: while the joystick is pushed past its dead zone on either axis, by a
// held pointer or by the keys or a gamepad stick, the farmer walks forward (the way
// PlayerRotate faces it) at a fixed speed through its character controller; otherwise it
// stands, shown idle.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Joystick.h"

class PlayerAnimation;

class PlayerMove : public Component {
public:
    Ref<CharacterController> controller;
    float mSpeed = 0.0f;         // walking speed, units per second
    float movementSpeed = 0.0f;  // 0 while idle, mSpeed while walking
    Ref<PlayerAnimation> anim;
    float minimumJoystick = 0.0f;  // dead zone of each joystick axis
    Ref<Joystick> joystick;        // the scene's joystick, found when the object is made
    bool isEnable = true;          // walking is allowed
    Ref<GameObject> fx;            // the walking effect, shown while walking

    // One frame of walking forward.
    void Move();

    void Awake() override;
    void Update() override;

private:
    bool Pushed() const;
    void ShowEffect(bool walking);
};
