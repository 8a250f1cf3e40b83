/*
 * Fills one table of SDL2_mixer function pointers and gives the same table to each caller. Load
 * runs Find from a static initialiser, so the search happens on the first call only and its
 * outcome, failure included, stands for the rest of the process. In a browser build Find takes the
 * addresses of linked functions; elsewhere it looks them up by name in the shared library.
 */
#include "frontend/audio/internal/MixerLibrary.h"

#include <SDL.h>

namespace {

#ifdef __EMSCRIPTEN__

const MixerLibrary* Find(std::string& /*error*/) {
    // Filled by position: the order must match the struct's fields.
    static const MixerLibrary linked{Mix_OpenAudio,     Mix_CloseAudio, Mix_AllocateChannels,
                                     Mix_QuickLoad_RAW, Mix_FreeChunk,  Mix_PlayChannel,
                                     Mix_HaltChannel,   Mix_Volume};
    return &linked;
}

#else

// The name every Linux system gives SDL2_mixer 2's library.
constexpr const char* LIBRARY = "libSDL2_mixer-2.0.so.0";

template <typename Function>
bool Look(void* library, const char* name, Function& function, std::string& error) {
    function = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    if (!function) error = std::string("the sound library has no ") + name;
    return function != nullptr;
}

const MixerLibrary* Find(std::string& error) {
    void* library = SDL_LoadObject(LIBRARY);
    if (!library) {
        error =
            std::string("the sound library ") + LIBRARY + " cannot be loaded: " + SDL_GetError();
        return nullptr;
    }
    // Kept loaded: the chunks and the device it opened live until the process ends.
    static MixerLibrary found;
    // The chain stops at the first missing name, so the error tells of that one, and a partly
    // filled table is not handed out.
    const bool complete = Look(library, "Mix_OpenAudio", found.openAudio, error) &&
                          Look(library, "Mix_CloseAudio", found.closeAudio, error) &&
                          Look(library, "Mix_AllocateChannels", found.allocateChannels, error) &&
                          Look(library, "Mix_QuickLoad_RAW", found.quickLoadRaw, error) &&
                          Look(library, "Mix_FreeChunk", found.freeChunk, error) &&
                          Look(library, "Mix_PlayChannel", found.playChannel, error) &&
                          Look(library, "Mix_HaltChannel", found.haltChannel, error) &&
                          Look(library, "Mix_Volume", found.volume, error);
    return complete ? &found : nullptr;
}

#endif

}  // namespace

const MixerLibrary* MixerLibrary::Load(std::string& error) {
    static std::string problem;
    static const MixerLibrary* const library = Find(problem);
    // Copied on each call, so later callers also learn the reason; on success it empties the
    // caller's string.
    error = problem;
    return library;
}
