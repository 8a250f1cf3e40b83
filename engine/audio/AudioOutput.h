// Where one-shot sounds go: the window's sound device, or the headless record.
#pragma once

#include "engine/audio/AudioClip.h"

class AudioSource;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Called at the moment the source plays the clip; read its volume and mute from the source.
    virtual void PlayOneShot(const AudioClip& clip, const AudioSource& source) = 0;
};
