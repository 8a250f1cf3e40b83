// The audio output of a run without a sound device: it records the one-shots that played, so
// tests can read what a player would have heard. It keeps the latest ones only (at least the
// last `KEPT`), so that a long run does not grow the record without end.
#pragma once

#include <cstddef>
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

    static constexpr std::size_t KEPT = 1000;

    void PlayOneShot(const AudioClip& clip, const AudioSource& source) override;
    // Oldest first: the latest one-shots, at least `KEPT` of them and at most twice as many.
    const std::vector<OneShot>& played() const { return played_; }
    void Clear() { played_.clear(); }

private:
    std::vector<OneShot> played_;
};
