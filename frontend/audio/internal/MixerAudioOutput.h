// The window's sound: one-shots played through SDL2_mixer on free channels, from clips made in
// code the first time each is played. The mixer's library is loaded when the sound opens. When
// no sound device opens, it plays to SDL's dummy driver (silent) after one warning line, so the
// game runs the same without a sound card; the sound library's own error lines are silenced.
#pragma once

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "frontend/audio/internal/MixerLibrary.h"

class MixerAudioOutput final : public AudioOutput {
public:
    // Loads the mixer and opens the device (or the dummy driver); null when the mixer is not
    // installed or not even the dummy driver opens. `silent` asks for the dummy driver at once
    // (offscreen runs).
    static std::unique_ptr<MixerAudioOutput> Open(bool silent);
    ~MixerAudioOutput() override;

    void PlayOneShot(const AudioClip& clip, const AudioSource& source) override;
    // How many one-shots reached a channel.
    int played() const { return played_; }

private:
    explicit MixerAudioOutput(const MixerLibrary& mixer) : mixer_(mixer) {}
    Mix_Chunk* ChunkOf(const std::string& name);

    struct Clip {
        std::vector<std::int16_t> samples;
        Mix_Chunk* chunk = nullptr;
    };
    const MixerLibrary& mixer_;
    std::map<std::string, Clip, std::less<>> clips_;
    int played_ = 0;
};
