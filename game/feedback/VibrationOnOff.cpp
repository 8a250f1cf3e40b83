/*
 * Copies the saved switch into the static Vibration state at creation, and on each press updates
 * that state, the store and the image together.
 */
#include "game/feedback/VibrationOnOff.h"

#include "engine/core/World.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Image.h"
#include "game/feedback/Vibration.h"
#include "game/flow/SaveKeys.h"

void VibrationOnOff::Awake() {
    SaveStore& store = world().store();
    // Without a saved value, both the running switch and the image's tint stay as they are.
    if (!store.HasKey(SaveKeys::VIBRATION_STATUS)) return;
    bool on = store.GetString(SaveKeys::VIBRATION_STATUS) == "On";
    Vibration::ChangeStatus(on);
    Show(on);
}

void VibrationOnOff::VibrationStatusChange() {
    SaveStore& store = world().store();
    // A missing key counts as on, so the first press gives "Off".
    bool on = store.HasKey(SaveKeys::VIBRATION_STATUS) &&
              store.GetString(SaveKeys::VIBRATION_STATUS) != "On";
    Vibration::ChangeStatus(on);
    store.SetString(SaveKeys::VIBRATION_STATUS, on ? "On" : "Off");
    Show(on);
}

void VibrationOnOff::Show(bool on) {
    if (Image* image = GetComponent<Image>())
        image->color = on ? glm::vec4(1.0f) : glm::vec4(0, 0, 0, 1);
}
