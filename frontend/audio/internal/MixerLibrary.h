// The SDL2_mixer functions the game's sound calls. On the desktop the mixer's shared library is
// opened when the sound opens, not with the game: it brings a chain of codec and synthesiser
// libraries (MIDI, trackers, sound servers) that the game's clips made in code never use, and
// loading them at the start would hold back the first frame. In a browser the mixer is linked
// in and these are its own functions.
#pragma once

#include <SDL_mixer.h>

#include <string>

struct MixerLibrary {
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoadRaw = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;

    // The mixer's functions, found once and kept for the process's life; null with the reason
    // in `error` when the library or one of its functions is missing.
    static const MixerLibrary* Load(std::string& error);
};
