#include "game/player/PlayerMove.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/player/PlayerAnimation.h"

void PlayerMove::Awake() { joystick = world().FindObjectOfType<Joystick>(); }

bool PlayerMove::Pushed() const {
    const Joystick* stick = joystick.get();
    if (!stick) return false;
    float v = stick->Vertical();
    float h = stick->Horizontal();
    return v > minimumJoystick || v < -minimumJoystick || h > minimumJoystick ||
           h < -minimumJoystick;
}

void PlayerMove::ShowEffect(bool walking) {
    if (GameObject* effect = fx.get()) effect->SetActive(walking);
}

void PlayerMove::Update() {
    // A held pointer steers through the joystick; with no finger on the joystick, the keys or
    // a gamepad stick steer it and walk the farmer on their own.
    const Joystick* stick = joystick.get();
    const bool steered = Input::Of(world()).held() || (stick && !stick->pressed());
    if (steered && isEnable && Pushed()) {
        Move();
        ShowEffect(true);
        return;
    }
    if (PlayerAnimation* animation = anim.get()) animation->ChangeAnimations("Idle");
    movementSpeed = 0.0f;
    ShowEffect(false);
}

void PlayerMove::Move() {
    if (PlayerAnimation* animation = anim.get()) animation->ChangeAnimations("Walk");
    if (movementSpeed < mSpeed) movementSpeed += mSpeed;
    controller->Move(transform().forward() * movementSpeed * world().time().deltaTime);
}
