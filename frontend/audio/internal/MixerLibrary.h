// The SDL2_mixer functions the game's sound calls. On the desktop the mixer's shared library is
// opened when the sound opens, not with the game: it brings a chain of codec and synthesiser
// libraries (MIDI, trackers, sound servers) that the game's clips made in code never use, and
// loading them at the start would hold back the first frame. In a browser the mixer is linked
// in and these are its own functions.
#pragma once

#include <SDL_mixer.h>

#include <string>

struct MixerLibrary {
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_QuickLoad_RAW) quickLoadRaw = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannel) playChannel = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Volume) volume = nullptr;

    // The mixer's functions, found once and kept for the process's life; null with the reason
    // in `error` when the library or one of its functions is missing.
    static const MixerLibrary* Load(std::string& error);
};
