// The game's log: info, warning and error lines to the console, a buffered, size-capped
// rotating file in the data folder, and any capture that a test installs.
#pragma once

#include <spdlog/fmt/fmt.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace Log {

enum class Level { Info, Warning, Error };

// One line as a capture sees it: its level and its text without decoration.
struct Line {
    Level level;
    std::string text;
};

// `source` names where the line was written (its format), so that a line written every frame
// can be told from lines that merely look alike; nullptr for none.
void Write(Level level, std::string_view text, const void* source = nullptr);

// Whether a line of this level from this source reaches the console, the file or a capture.
// A per-frame line that the file folds in (and nothing else shows) is counted as folded here,
// so that it need not be put together at all.
bool Takes(Level level, const void* source);

// Formats the line on the stack (a line is short), so that a line written every frame costs
// no allocation, and not at all when nothing would take it. Logging never stops the game: a
// line that cannot be put together (no memory left for a very long one) is left out.
template <typename... Args>
void Format(Level level, fmt::format_string<Args...> format, Args&&... args) noexcept {
    try {
        if (!Takes(level, fmt::string_view(format).data())) return;
        fmt::memory_buffer line;
        fmt::format_to(std::back_inserter(line), format, std::forward<Args>(args)...);
        Write(level, std::string_view(line.data(), line.size()), fmt::string_view(format).data());
    } catch (...) {
    }
}

template <typename... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Format(Level::Info, format, std::forward<Args>(args)...);
}
template <typename... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Format(Level::Warning, format, std::forward<Args>(args)...);
}
template <typename... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Format(Level::Error, format, std::forward<Args>(args)...);
}

// What drives the file's flushes: a thread of its own, or the end of each frame (Tick), for a
// platform that cannot start threads (the browser).
enum class Flushing { Thread, Frame };

struct FileSettings {
#ifdef __EMSCRIPTEN__
    Flushing flushing = Flushing::Frame;
#else
    Flushing flushing = Flushing::Thread;
#endif
    // The time the flushes and the folding of repeated lines follow; tests step their own.
    std::function<std::chrono::steady_clock::time_point()> clock = std::chrono::steady_clock::now;
    // The free space the log leaves on the data folder's disk for the saved state: below it,
    // the oldest older files go, and with none left the file stops.
    std::uintmax_t storeReserve = 4'000'000;
};

// Adds the rotating log file "farm.log" in the data folder (5 files of 2 MB at most). Lines
// reach it once a second, and at once with a warning or an error. An info line written again
// in the frame after its last (a per-frame line) reaches the file at most once a second, with
// the number of those folded in since; the console shows every line.
void OpenFile(const std::filesystem::path& dataFolder, FileSettings settings = {});
// Ends the file: what waits in its buffer is written, and later lines go to the console only.
void CloseFile();
// The end of a frame: counts the frame for the per-frame lines, and with Flushing::Frame
// writes the buffered lines out once a second has passed since the last time.
void Tick();
// Turns the console sink on or off (tests keep it quiet unless asked).
void SetConsole(bool on);
// The lowest level the console shows (the file and captures keep every line).
void SetConsoleLevel(Level lowest);

// Collects every line written while it lives, from `lowest` up; tests read it. Captures may
// nest.
class Capture {
public:
    explicit Capture(Level lowest = Level::Info);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    // A copy: the store's writer thread may log at any moment.
    std::vector<Line> lines() const;
    // Lines whose text contains the fragment.
    std::vector<Line> Matching(std::string_view fragment) const;
    bool Contains(std::string_view fragment) const { return !Matching(fragment).empty(); }
    void Clear();

private:
    friend void Write(Level, std::string_view, const void*);
    friend bool Takes(Level, const void*);
    Level lowest_;
    std::vector<Line> lines_;
};

}  // namespace Log
