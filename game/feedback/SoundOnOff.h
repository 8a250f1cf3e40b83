// The sound toggle on its on-screen image, beside the vibration toggle: shows the saved sound
// switch when it is made, and flips and saves it ("On" or "Off" under "SoundStatus") on each
// press, tinting the image white for on and black for off; the sound player re-reads it at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SoundControl;

class SoundOnOff : public Component {
public:
    Ref<SoundControl> sound;  // told to re-read the switch after each press

    // Bound to the toggle's button.
    void SoundStatusChange();

    void Awake() override;

private:
    void Show(bool on);
};
