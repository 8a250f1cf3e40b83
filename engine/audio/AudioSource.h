// The place on an object from which its sounds play, at the source's volume unless muted.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class AudioSource : public Component {
public:
    float volume = 1.0f;  // 0 to 1
    bool mute = false;

    // Plays the clip once, on top of whatever else plays. A source that is disabled or on an
    // inactive object plays nothing and writes a warning line.
    void PlayOneShot(const AudioClip& clip);
};
