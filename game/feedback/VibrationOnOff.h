// The vibration toggle on its on-screen image: restores the saved switch when it is made, and
// flips and saves it on each press, tinting the image white for on and black for off.
#pragma once

#include "engine/core/Component.h"

class VibrationOnOff : public Component {
public:
    // Bound to the toggle's button.
    void VibrationStatusChange();

    void Awake() override;

private:
    void Show(bool on);
};
