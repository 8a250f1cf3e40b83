/*
 * Plays one-shot clips through SDL's mixer, whose functions are reached through a loaded
 * MixerLibrary. Open gets a device, or SDL's dummy driver when none opens; PlayOneShot then makes
 * each clip on its first use and keeps it in clips_ until the destructor.
 */
#include "frontend/audio/internal/MixerAudioOutput.h"

#include <SDL.h>

#include <algorithm>

#ifdef FARM_QUIET_ALSA
#include <alsa/asoundlib.h>
#endif

#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "frontend/audio/internal/ClipSynth.h"
#include "frontend/audio/internal/MixerLibrary.h"

namespace {

#ifdef FARM_QUIET_ALSA
// ALSA writes a raw line to the error output for each device it fails to open; the game's own
// "no sound device" warning says all of it, so those lines go nowhere.
void QuietAlsa(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
               const char* /*format*/, ...) {}
#endif

// Success leaves the audio subsystem and the mixer open for the destructor to close; failure
// undoes the init, so a second try starts SDL audio afresh and reads the driver variable again.
bool OpenDevice(const MixerLibrary& mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (mixer.openAudio(ClipSynth::SAMPLE_RATE, AUDIO_S16SYS, 1, 1024) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

std::unique_ptr<MixerAudioOutput> MixerAudioOutput::Open(bool silent) {
    if (silent) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
#ifdef FARM_QUIET_ALSA
    snd_lib_error_set_handler(QuietAlsa);
#endif
    std::string problem;
    const MixerLibrary* mixer = MixerLibrary::Load(problem);
    if (!mixer) {
        Log::Warning("No sound device could be opened ({}); the game plays silently", problem);
        return nullptr;
    }
    if (!OpenDevice(*mixer)) {
        Log::Warning("No sound device could be opened ({}); the game plays silently",
                     SDL_GetError());
        // The dummy driver takes over, so clips are still played and counted, though unheard.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!OpenDevice(*mixer)) return nullptr;
    }
    mixer->allocateChannels(16);
    return std::unique_ptr<MixerAudioOutput>(new MixerAudioOutput(*mixer));
}

MixerAudioOutput::~MixerAudioOutput() {
    // Playback stops before the chunks it reads are freed, and the mixer closes before the
    // subsystem under it.
    mixer_.haltChannel(-1);
    for (auto& [name, clip] : clips_) mixer_.freeChunk(clip.chunk);
    mixer_.closeAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioOutput::ChunkOf(const std::string& name) {
    auto found = clips_.find(name);
    if (found == clips_.end()) {
        Clip clip{ClipSynth::Make(name), nullptr};
        // The mixer does not copy raw samples: the chunk points into the vector's buffer, which
        // keeps its address when the clip moves into the map. The samples must therefore stay
        // unchanged while the chunk lives. Sizes are in bytes, two per sample.
        clip.chunk = mixer_.quickLoadRaw(reinterpret_cast<Uint8*>(clip.samples.data()),
                                         static_cast<Uint32>(clip.samples.size() * 2));
        found = clips_.emplace(name, std::move(clip)).first;
    }
    return found->second.chunk;
}

void MixerAudioOutput::PlayOneShot(const AudioClip& clip, const AudioSource& source) {
    Mix_Chunk* chunk = ChunkOf(clip.name);
    if (!chunk || source.mute) return;
    int channel = mixer_.playChannel(-1, chunk, 0);
    if (channel < 0) return;  // every channel busy: the sound is lost, as a one-shot may be
    // A channel keeps its last volume, so it is set for each sound; 0.5 gives 64 of 128.
    mixer_.volume(channel,
                  static_cast<int>(std::clamp(source.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    ++played_;
}
