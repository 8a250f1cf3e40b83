// The game's one-shot sounds, made in code so no sound file is needed: a rising blip for a
// pick-up, a falling one for a delivery, a bright double ring for money and a chime for an
// opened area, an upgrade or a hire. Any other clip name gets a short neutral blip.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace ClipSynth {

inline constexpr int SAMPLE_RATE = 44100;

// Mono 16-bit samples at SAMPLE_RATE for the clip of that name.
std::vector<std::int16_t> Make(std::string_view clipName);

}  // namespace ClipSynth
