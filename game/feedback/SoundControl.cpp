/*
 * Two timers, advanced in Update, gate sounds and taps separately; a sound that passes its gate
 * also tries for a tap.
 */
#include "game/feedback/SoundControl.h"

#include "engine/core/World.h"
#include "engine/store/SaveStore.h"
#include "game/feedback/Vibration.h"
#include "game/flow/SaveKeys.h"

void SoundControl::PlayOneShot(const AudioClip& clip, float minTime) {
    // The gap depends on the clip asked for: 0.05 s after the last sound, a collect at 0.125 is
    // refused while an open at 0.01 plays. A refusal leaves the timer running.
    if (!(timeToPlaySound > minTime) || !soundOn) return;
    timeToPlaySound = 0.0f;
    VibrationPlay();
    _audio->PlayOneShot(clip);
}

void SoundControl::OpenPlay() { PlayOneShot(open, 0.01f); }
void SoundControl::CollectPlay() { PlayOneShot(collect, 0.125f); }
void SoundControl::SendPlay() { PlayOneShot(send, 0.125f); }
void SoundControl::MoneyCollectPlay() { PlayOneShot(moneyCollect, 0.125f); }

void SoundControl::VibrationPlay() {
    if (!(timeToPlayVibrate > 0.15f)) return;
    timeToPlayVibrate = 0.0f;
    Vibration::VibrationFunc();
}

void SoundControl::CheckSoundOnOff() {
    SaveStore& store = world().store();
    if (store.HasKey(SaveKeys::SOUND_STATUS))
        soundOn = store.GetString(SaveKeys::SOUND_STATUS) == "On";
}

void SoundControl::Awake() { CheckSoundOnOff(); }

void SoundControl::Update() {
    float elapsed = world().time().deltaTime;
    timeToPlaySound += elapsed;
    timeToPlayVibrate += elapsed;
}
