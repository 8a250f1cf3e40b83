// A machine without a sound card: the game says so in its own one line and plays silently; the
// sound library's raw error lines stay off the error output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/log/Log.h"
#include "frontend/audio/internal/MixerAudioOutput.h"
#include "tests/support/TempFolder.h"

TEST(NoSoundDevice, OnlyTheGamesOwnLineSaysSo) {
    Log::SetConsole(false);
    TempFolder folder;
    const std::string errors = (folder / "stderr.txt").string();
    SDL_setenv("SDL_AUDIODRIVER", "alsa", 1);
    Log::Capture capture;
    std::fflush(stderr);
    const int saved = dup(2);
    std::FILE* file = std::fopen(errors.c_str(), "w");
    ASSERT_NE(file, nullptr);
    dup2(fileno(file), 2);
    std::unique_ptr<MixerAudioOutput> sound = MixerAudioOutput::Open(false);
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(file);
    sound.reset();
    SDL_setenv("SDL_AUDIODRIVER", "", 1);
    if (!capture.Contains("No sound device could be opened"))
        GTEST_SKIP() << "this machine has a sound device";

    std::ifstream in(errors);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str().find("ALSA lib"), std::string::npos) << written.str();
}
