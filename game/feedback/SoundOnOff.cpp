/*
 * Uses the saved string as the truth for the toggle: a press derives the new state from it, saves
 * it, then updates image and player.
 */
#include "game/feedback/SoundOnOff.h"

#include "engine/core/World.h"
#include "engine/store/SaveStore.h"
#include "engine/ui/Image.h"
#include "game/feedback/SoundControl.h"
#include "game/flow/SaveKeys.h"

void SoundOnOff::Awake() {
    SaveStore& store = world().store();
    if (store.HasKey(SaveKeys::SOUND_STATUS)) Show(store.GetString(SaveKeys::SOUND_STATUS) == "On");
}

// An absent key means on, as the sound player reads it.
void SoundOnOff::SoundStatusChange() {
    SaveStore& store = world().store();
    // A missing key yields false, so the first press switches off. A saved "Off" gives true.
    bool on =
        store.HasKey(SaveKeys::SOUND_STATUS) && store.GetString(SaveKeys::SOUND_STATUS) != "On";
    store.SetString(SaveKeys::SOUND_STATUS, on ? "On" : "Off");
    Show(on);
    // Must follow the save, because the player reads the new value from the store.
    if (SoundControl* player = sound.get()) player->CheckSoundOnOff();
}

void SoundOnOff::Show(bool on) {
    if (Image* image = GetComponent<Image>())
        image->color = on ? glm::vec4(1.0f) : glm::vec4(0, 0, 0, 1);
}
