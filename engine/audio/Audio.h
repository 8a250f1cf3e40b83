// The world's sound output. Headless by default (a record of what played); the window puts its
// sound device in place. Runs nothing per frame: it stands among the world's systems so that
// every source finds it.
#pragma once

#include <memory>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/HeadlessAudioOutput.h"
#include "engine/core/FrameSystem.h"

class Audio : public FrameSystem {
public:
    // The world's audio; added on first use with the headless output.
    static Audio& Of(World& world);
    Audio();

    AudioOutput& output() { return *output_; }
    void SetOutput(std::unique_ptr<AudioOutput> output);
    // The headless record, or null once another output took its place.
    HeadlessAudioOutput* headless();

    void Run(World&) override {}

private:
    std::unique_ptr<AudioOutput> output_;
};
