// The game's log: info, warning and error lines to the console, a buffered, size-capped
// rotating file in the data folder, and any capture that a test installs.
#pragma once

#include <spdlog/fmt/fmt.h>

#include <filesystem>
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

void Write(Level level, std::string_view text);

// Formats the line on the stack (a line is short), so that a line written every frame costs
// no allocation. Logging never stops the game: a line that cannot be put together (no memory
// left for a very long one) is left out.
template <typename... Args>
void Format(Level level, fmt::format_string<Args...> format, Args&&... args) noexcept {
    try {
        fmt::memory_buffer line;
        fmt::format_to(std::back_inserter(line), format, std::forward<Args>(args)...);
        Write(level, std::string_view(line.data(), line.size()));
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

// Adds the rotating log file "farm.log" in the data folder (5 files of 2 MB at most). Lines
// reach it once a second, and at once with a warning or an error.
void OpenFile(const std::filesystem::path& dataFolder);
// Turns the console sink on or off (tests keep it quiet unless asked).
void SetConsole(bool on);
// The lowest level the console shows (the file and captures keep every line).
void SetConsoleLevel(Level lowest);

// Collects every line written while it lives; tests read it. Captures may nest.
class Capture {
public:
    Capture();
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
    friend void Write(Level, std::string_view);
    std::vector<Line> lines_;
};

}  // namespace Log
