#include "engine/log/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>

namespace Log {
namespace {

// The current file and four older ones of 2 MB each: the log never takes more than 10 MB of
// the data folder, whose space the saved state needs more.
constexpr std::size_t FILE_SIZE = 2'000'000;
constexpr std::size_t OLDER_FILES = 4;
// Lines wait in a buffer of their own and reach the file once a second, or at once with a
// warning or an error, so that the per-frame lines cost the frame no write to the disk.
constexpr std::size_t FILE_BUFFER = 64 * 1024;
constexpr auto FLUSH_EVERY = std::chrono::seconds(1);

struct Sinks {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    std::vector<Capture*> captures;
    bool consoleOn = true;
    Level consoleLevel = Level::Info;
};

Sinks& sinks() {
    static Sinks s;
    return s;
}

spdlog::level::level_enum ToSpd(Level level) {
    switch (level) {
        case Level::Info:
            return spdlog::level::info;
        case Level::Warning:
            return spdlog::level::warn;
        case Level::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

std::shared_ptr<spdlog::logger> MakeConsole() {
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    auto logger = std::make_shared<spdlog::logger>("console", sink);
    logger->set_pattern("[%l] %v");
    return logger;
}

}  // namespace

void Write(Level level, std::string_view text) {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    if (s.consoleOn && level >= s.consoleLevel) {
        if (!s.console) s.console = MakeConsole();
        s.console->log(ToSpd(level), text);
    }
    if (s.file) s.file->log(ToSpd(level), text);
    for (Capture* capture : s.captures) capture->lines_.push_back({level, std::string(text)});
}

void OpenFile(const std::filesystem::path& dataFolder) {
    spdlog::file_event_handlers buffered;
    buffered.after_open = [](const spdlog::filename_t&, std::FILE* file) {
        std::setvbuf(file, nullptr, _IOFBF, FILE_BUFFER);
    };
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
        (dataFolder / "farm.log").string(), FILE_SIZE, OLDER_FILES, false, buffered);
    auto logger = std::make_shared<spdlog::logger>("file", sink);
    logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    logger->flush_on(spdlog::level::warn);
    // The registry's worker flushes every registered logger once a second.
    spdlog::drop("file");
    spdlog::register_logger(logger);
    spdlog::flush_every(FLUSH_EVERY);
    std::lock_guard lock(sinks().mutex);
    sinks().file = logger;
}

void SetConsole(bool on) {
    std::lock_guard lock(sinks().mutex);
    sinks().consoleOn = on;
}

void SetConsoleLevel(Level lowest) {
    std::lock_guard lock(sinks().mutex);
    sinks().consoleLevel = lowest;
}

Capture::Capture() {
    std::lock_guard lock(sinks().mutex);
    sinks().captures.push_back(this);
}

Capture::~Capture() {
    std::lock_guard lock(sinks().mutex);
    auto& list = sinks().captures;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<Line> Capture::lines() const {
    std::lock_guard lock(sinks().mutex);
    return lines_;
}

void Capture::Clear() {
    std::lock_guard lock(sinks().mutex);
    lines_.clear();
}

std::vector<Line> Capture::Matching(std::string_view fragment) const {
    std::vector<Line> found;
    for (const Line& line : lines())
        if (line.text.find(fragment) != std::string::npos) found.push_back(line);
    return found;
}

}  // namespace Log
