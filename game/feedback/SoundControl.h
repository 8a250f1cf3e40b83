// The farm's one sound player: every pick-up, delivery, money collection, opened area, upgrade
// and hire plays its one-shot here. A sound needs a quiet gap since the last one that played,
// and a sound that plays brings a light tap with it when the taps are far enough apart.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class SoundControl : public Component {
public:
    Ref<AudioSource> _audio;
    AudioClip open;          // an area opened, an upgrade applied, a worker hired
    AudioClip collect;       // a pick-up from a producer
    AudioClip send;          // a stack emptied onto a station or the truck
    AudioClip moneyCollect;  // a money pile swept up

    // Plays the clip only when more than `minTime` seconds passed since the last sound that
    // played (whatever its clip) and sound is on; a refused sound is lost.
    void PlayOneShot(const AudioClip& clip, float minTime);
    void OpenPlay();
    void CollectPlay();
    void SendPlay();
    void MoneyCollectPlay();
    // A light tap, when more than 0.15 s passed since the last tap a sound gave.
    void VibrationPlay();
    // Re-reads the saved sound switch; an absent key keeps the current setting.
    void CheckSoundOnOff();

    void Awake() override;
    void Update() override;

private:
    float timeToPlaySound = 0.125f;
    float timeToPlayVibrate = 0.125f;
    bool soundOn = true;
};
