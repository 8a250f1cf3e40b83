#include "engine/audio/HeadlessAudioOutput.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

void HeadlessAudioOutput::PlayOneShot(const AudioClip& clip, const AudioSource& source) {
    played_.push_back({source.world().time().time, clip.name, source.gameObject().name,
                       source.mute ? 0.0f : source.volume});
    if (played_.size() > MEMORY_ONE_SHOTS) played_.pop_front();
}
