// The audio output of a run without a sound device: it records every one-shot that played, so
// tests and the headless runner can read what a player would have heard. It keeps the latest
// one-shots only, so that a run of many hours (the simulator, the soak) does not grow.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "engine/audio/AudioOutput.h"

class HeadlessAudioOutput : public AudioOutput {
public:
    struct OneShot {
        double time;         // game time when it played
        std::string clip;    // the clip's name
        std::string source;  // the name of the source's object
        float volume;        // the source's volume, 0 when muted
    };

    static constexpr std::size_t MEMORY_ONE_SHOTS = 1000;

    void PlayOneShot(const AudioClip& clip, const AudioSource& source) override;
    const std::deque<OneShot>& played() const { return played_; }
    void Clear() { played_.clear(); }

private:
    std::deque<OneShot> played_;  // oldest first
};
