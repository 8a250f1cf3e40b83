#include "engine/ui/UiPointerRouter.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"

namespace {
// The element under the point that was made last, so drawn on top; null if none.
template <typename T>
T* TopmostUnder(const std::vector<Ref<T>>& elements, glm::vec2 point) {
    T* top = nullptr;
    for (const Ref<T>& ref : elements) {
        T* element = ref.get();
        if (!element || !element->isActiveAndEnabled() || !element->Contains(point)) continue;
        if (!top || element->handle().generation > top->handle().generation) top = element;
    }
    return top;
}

template <typename T>
void Erase(std::vector<Ref<T>>& elements, T& element) {
    std::erase(elements, Ref<T>(element));
}
}  // namespace

UiPointerRouter& UiPointerRouter::Of(World& world) {
    if (UiPointerRouter* router = world.GetSystem<UiPointerRouter>()) return *router;
    Input& input = Input::Of(world);  // first, so that the latch runs before the routing
    return world.AddSystem<UiPointerRouter>(FramePhase::FrameStart, input);
}

void UiPointerRouter::Add(Button& button) { buttons_.emplace_back(button); }
void UiPointerRouter::Remove(Button& button) { Erase(buttons_, button); }
void UiPointerRouter::Add(Joystick& joystick) { joysticks_.emplace_back(joystick); }
void UiPointerRouter::Remove(Joystick& joystick) { Erase(joysticks_, joystick); }

void UiPointerRouter::Run(World&) {
    bool held = input_.held();
    glm::vec2 point = input_.position();
    // Up and down again between two frames: the old press ends before the new one begins.
    if (input_.upThisFrame() && held) Release(point);
    if (input_.downThisFrame()) Press(point);
    if (Joystick* joystick = pressedJoystick_.get(); joystick && held) joystick->Drag(point);
    if (input_.upThisFrame() && !held) Release(point);
    std::vector<glm::vec2> taps;
    taps.swap(taps_);  // a click's listener may tap again: that waits for the next frame
    for (glm::vec2 tap : taps)
        if (Button* button = TopmostUnder(buttons_, tap)) button->Click();
}

void UiPointerRouter::Press(glm::vec2 point) {
    if (Button* button = TopmostUnder(buttons_, point)) {
        pressedButton_ = button;
        return;
    }
    if (Joystick* joystick = TopmostUnder(joysticks_, point)) {
        joystick->Press(point);
        pressedJoystick_ = joystick;
    }
}

void UiPointerRouter::Release(glm::vec2 point) {
    Button* button = pressedButton_.get();
    pressedButton_ = nullptr;
    if (button && button->isActiveAndEnabled() && button->Contains(point)) button->Click();
    if (Joystick* joystick = pressedJoystick_.get()) joystick->Release();
    pressedJoystick_ = nullptr;
}
