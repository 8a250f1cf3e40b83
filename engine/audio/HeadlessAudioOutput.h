// The audio output of a run without a sound device: it records every one-shot that played, so
// tests and the headless runner can read what a player would have heard.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

class HeadlessAudioOutput : public AudioOutput {
public:
    struct OneShot {
        double time;         // game time when it played
        std::string clip;    // the clip's name
        std::string source;  // the name of the source's object
        float volume;        // the source's volume, 0 when muted
    };

    void PlayOneShot(const AudioClip& clip, const AudioSource& source) override;
    const std::vector<OneShot>& played() const { return played_; }
    void Clear() { played_.clear(); }

private:
    std::vector<OneShot> played_;
};
