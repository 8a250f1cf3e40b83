/*
 * Passes a clip to the world's audio output along with the source itself, so a muted source still
 * reaches the output.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

void AudioSource::PlayOneShot(const AudioClip& clip) {
    if (!isActiveAndEnabled()) {
        Log::Warning("The sound '{}' was not played: the audio source on '{}' is disabled",
                     clip.name, gameObject().name);
        return;
    }
    Audio::Of(world()).output().PlayOneShot(clip, *this);
}
