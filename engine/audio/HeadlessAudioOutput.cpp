#include "engine/audio/HeadlessAudioOutput.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

void HeadlessAudioOutput::PlayOneShot(const AudioClip& clip, const AudioSource& source) {
    // Dropping the older half at once keeps each play a step, however long the run.
    if (played_.size() == 2 * KEPT) played_.erase(played_.begin(), played_.begin() + KEPT);
    played_.push_back({source.world().time().time, clip.name, source.gameObject().name,
                       source.mute ? 0.0f : source.volume});
}
