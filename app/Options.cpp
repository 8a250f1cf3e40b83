/*
 * Checks the form and the values of a run's options and works out its number of frames. Check
 * makes sure that the seconds are finite and the frame time is above zero before it divides one by
 * the other, and it bounds the quotient before it calls Frames, whose cast to long needs a value
 * that fits.
 */
#include "app/Options.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// A run of decimal digits from `at`; returns how many.
std::size_t Digits(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    return at - start;
}

}  // namespace

bool Options::IsPlainDecimal(std::string_view text, bool whole) {
    std::size_t at = 0;
    if (!whole && at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    std::size_t digits = Digits(text, at);
    if (whole) return digits > 0 && at == text.size();
    if (at < text.size() && text[at] == '.') {
        ++at;
        digits += Digits(text, at);
    }
    // Digits on either side of the point count together: "5." and ".5" pass, "." and "-" do not.
    if (digits == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
        if (Digits(text, at) == 0) return false;
    }
    return at == text.size();
}

double Options::FrameTime() const {
    if (frameTime) return *frameTime;
    return screenshot.empty() ? HEADLESS_FRAME : SCREENSHOT_FRAME;
}

std::string Options::Check() const {
    if (headless && !screenshot.empty())
        return "--screenshot draws the game offscreen and --headless draws nothing: choose one";
    // The negated comparison also refuses NaN, for which every ordered comparison is false.
    if (!(seconds >= 0.0) || !std::isfinite(seconds)) return "--seconds must be 0 or more";
    const double frame = FrameTime();
    if (!(frame > 0.0 && frame <= 1.0)) return "--frame-time must be above 0 and at most 1";
    // The slack of one frame leaves quotients close to the limit to the rounding in Frames, which
    // then decides.
    if (!(seconds / frame <= static_cast<double>(MAX_FRAMES) + 1.0) || Frames() > MAX_FRAMES)
        return "--seconds and --frame-time make more than " + std::to_string(MAX_FRAMES) +
               " frames; play fewer seconds or longer frames";
    for (int side : {width, height})
        if (side < MIN_SIDE || side > MAX_SIDE)
            return "--width and --height must be " + std::to_string(MIN_SIDE) + " to " +
                   std::to_string(MAX_SIDE) + " pixels";
    return {};
}

long Options::Frames() const {
    const double frames = seconds / FrameTime();
    // 0.02 s is not exact in binary: 20 seconds of it make 1000 frames, not 1001.
    const double nearest = std::round(frames);
    if (std::abs(frames - nearest) <= 1e-9 * std::max(1.0, nearest))
        return static_cast<long>(nearest);
    // A begun frame is played whole: 0.05 s in frames of 0.02 s is 2.5, so 3 frames.
    return static_cast<long>(std::ceil(frames));
}
