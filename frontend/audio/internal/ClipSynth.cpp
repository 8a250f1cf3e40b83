/*
 * Turns a clip name into samples by adding sine waves: Make picks a short list of notes for the
 * name, and Render sums them into one float buffer before converting it to 16-bit. Notes may
 * overlap in time. No state is kept, so each call computes its clip anew.
 */
#include "frontend/audio/internal/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ClipSynth {
namespace {

struct Note {
    float start;  // seconds into the clip
    float length;
    float fromHz, toHz;  // a glide from one pitch to the other
    float loudness;
};

std::vector<std::int16_t> Render(std::initializer_list<Note> notes) {
    float end = 0.0f;
    for (const Note& note : notes) end = std::max(end, note.start + note.length);
    // The extra sample keeps the buffer from being empty; a single 0.10 s note gives 4410 + 1 =
    // 4411 samples.
    std::vector<float> mix(static_cast<std::size_t>(end * SAMPLE_RATE) + 1, 0.0f);
    for (const Note& note : notes) {
        const auto first = static_cast<std::size_t>(note.start * SAMPLE_RATE);
        const auto count = static_cast<std::size_t>(note.length * SAMPLE_RATE);
        float phase = 0.0f;
        for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
            float t = static_cast<float>(i) / static_cast<float>(count);
            float hz = note.fromHz + (note.toHz - note.fromHz) * t;
            // Phase is summed sample by sample so that a glide passes smoothly through its
            // pitches; multiplying the changing hz by the elapsed time instead would overshoot
            // toHz.
            phase += 2.0f * std::numbers::pi_v<float> * hz / SAMPLE_RATE;
            // A quick attack and an exponential fall keep it soft and clickless.
            float envelope = std::min(1.0f, t * 40.0f) * std::exp(-4.0f * t);
            float tone =
                std::sin(phase) + 0.3f * std::sin(2.0f * phase) + 0.1f * std::sin(3.0f * phase);
            mix[first + i] += note.loudness * envelope * tone;
        }
    }
    std::vector<std::int16_t> samples(mix.size());
    // Overlapping notes can add up past 1, and a float outside the 16-bit range has no defined
    // conversion, so the clamp comes first; the peak of 30000 stays below 32767.
    for (std::size_t i = 0; i < mix.size(); ++i)
        samples[i] = static_cast<std::int16_t>(std::clamp(mix[i], -1.0f, 1.0f) * 30000.0f);
    return samples;
}

}  // namespace

std::vector<std::int16_t> Make(std::string_view clipName) {
    if (clipName == "collect") return Render({{0.0f, 0.10f, 620.0f, 980.0f, 0.45f}});
    if (clipName == "send")
        return Render(
            {{0.0f, 0.09f, 780.0f, 520.0f, 0.45f}, {0.07f, 0.10f, 520.0f, 390.0f, 0.35f}});
    if (clipName == "moneyCollect")
        return Render({{0.0f, 0.08f, 1318.5f, 1318.5f, 0.35f},
                       {0.06f, 0.25f, 1760.0f, 1760.0f, 0.40f},
                       {0.06f, 0.25f, 2637.0f, 2637.0f, 0.12f}});
    if (clipName == "open")
        return Render({{0.00f, 0.45f, 523.3f, 523.3f, 0.30f},
                       {0.08f, 0.45f, 659.3f, 659.3f, 0.30f},
                       {0.16f, 0.45f, 784.0f, 784.0f, 0.30f},
                       {0.24f, 0.60f, 1046.5f, 1046.5f, 0.32f}});
    return Render({{0.0f, 0.08f, 880.0f, 880.0f, 0.4f}});
}

}  // namespace ClipSynth
