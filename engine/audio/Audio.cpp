#include "engine/audio/Audio.h"

#include <cassert>

#include "engine/core/World.h"

Audio& Audio::Of(World& world) {
    if (Audio* audio = world.GetSystem<Audio>()) return *audio;
    // The draw phase: no system that may play a sound for the first time runs there.
    return world.AddSystem<Audio>(FramePhase::Draw);
}

Audio::Audio() : output_(std::make_unique<HeadlessAudioOutput>()) {}

void Audio::SetOutput(std::unique_ptr<AudioOutput> output) {
    assert(output && "an audio output is needed");
    output_ = std::move(output);
}

HeadlessAudioOutput* Audio::headless() { return dynamic_cast<HeadlessAudioOutput*>(output_.get()); }
