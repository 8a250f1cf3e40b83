#include "engine/log/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace Log {
namespace {

namespace fs = std::filesystem;
using Time = std::chrono::steady_clock::time_point;

// The current file and four older ones of 2 MB each: the log never takes more than 10 MB of
// the data folder, and less when the disk runs short, since the saved state needs it more.
constexpr std::size_t FILE_SIZE = 2'000'000;
constexpr std::size_t OLDER_FILES = 4;
// Lines wait in a buffer of their own and reach the file once a second, or at once with a
// warning or an error, so that the per-frame lines cost the frame no write to the disk.
constexpr std::size_t FILE_BUFFER = 64 * 1024;
constexpr auto FLUSH_EVERY = std::chrono::seconds(1);
// A line written every frame reaches the file once in this time.
constexpr auto REPEAT_EVERY = std::chrono::seconds(1);

// Where a per-frame line stands: the frame it was last written in, when it last reached the
// file, and how many have been folded in since.
struct Repeat {
    std::uint64_t frame = 0;
    Time written;
    std::uint64_t folded = 0;
};

// The file's flushes on a thread of their own, once a second, until it goes.
class Flusher {
public:
    explicit Flusher(std::function<void()> flush)
        : thread_([this, flush = std::move(flush)] {
              std::unique_lock lock(mutex_);
              while (!stop_) {
                  wake_.wait_for(lock, FLUSH_EVERY, [this] { return stop_; });
                  lock.unlock();
                  flush();
                  lock.lock();
              }
          }) {}
    ~Flusher() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    Flusher(const Flusher&) = delete;
    Flusher& operator=(const Flusher&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;
};

struct Sinks {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    std::vector<Capture*> captures;
    bool consoleOn = true;
    Level consoleLevel = Level::Info;

    // The file's folder, settings and flushes, and the per-frame lines it has seen.
    fs::path folder;
    FileSettings settings;
    Time flushed;
    std::uint64_t frame = 0;
    std::unordered_map<const void*, Repeat> repeats;
    // Last of all, so that it stops before what it flushes goes.
    std::unique_ptr<Flusher> flusher;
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

// A per-frame line (an info line written in the frame after its last) that reached the file
// less than a second ago is folded into the next one that does.
bool Folds(const Repeat& repeat, std::uint64_t frame, Time now) {
    return repeat.frame + 1 == frame && now - repeat.written < REPEAT_EVERY;
}

void Fold(Repeat& repeat, std::uint64_t frame) {
    repeat.frame = frame;
    ++repeat.folded;
}

// Writes the line to the file, or folds it into the next one.
void ToFile(Sinks& s, Level level, std::string_view text, const void* source) {
    if (level != Level::Info || source == nullptr) {
        s.file->log(ToSpd(level), text);
        return;
    }
    const auto [found, first] = s.repeats.try_emplace(source);
    Repeat& repeat = found->second;
    const Time now = s.settings.clock();
    if (!first && Folds(repeat, s.frame, now)) {
        Fold(repeat, s.frame);
        return;
    }
    repeat.frame = s.frame;
    if (repeat.folded > 0)
        s.file->log(spdlog::level::info, "{} ({} more like it folded in)", text, repeat.folded);
    else
        s.file->log(spdlog::level::info, text);
    repeat.written = now;
    repeat.folded = 0;
}

std::uintmax_t Available(const fs::path& folder) {
    std::error_code error;
    const auto space = fs::space(folder, error);
    return error ? UINTMAX_MAX : space.available;
}

// Keeps the store's reserve free: the oldest older files go first, then the file itself
// stops. True when it stopped.
bool GiveWay(Sinks& s) {
    std::uintmax_t available = Available(s.folder);
    for (std::size_t n = OLDER_FILES; n >= 1 && available < s.settings.storeReserve; --n) {
        std::error_code error;
        const fs::path older = s.folder / ("farm." + std::to_string(n) + ".log");
        const std::uintmax_t size = fs::file_size(older, error);
        if (!error && fs::remove(older, error)) available += size;
    }
    if (available >= s.settings.storeReserve) return false;
    s.file.reset();
    return true;
}

// Writes the buffered lines out once the flush period has passed, and gives way to the
// saved state when the disk runs short.
void FlushIfDue() {
    bool stopped = false;
    {
        Sinks& s = sinks();
        std::lock_guard lock(s.mutex);
        const Time now = s.settings.clock();
        if (!s.file || now - s.flushed < FLUSH_EVERY) return;
        s.flushed = now;
        s.file->flush();
        stopped = GiveWay(s);
    }
    if (stopped)
        Warning(
            "The log file stops here: the disk of the data folder is nearly full, and the "
            "saved state needs the room");
}

}  // namespace

bool Takes(Level level, const void* source) {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    if (s.consoleOn && level >= s.consoleLevel) return true;
    for (const Capture* capture : s.captures)
        if (level >= capture->lowest_) return true;
    if (!s.file) return false;
    if (level != Level::Info || source == nullptr) return true;
    const auto found = s.repeats.find(source);
    if (found == s.repeats.end() || !Folds(found->second, s.frame, s.settings.clock())) return true;
    Fold(found->second, s.frame);
    return false;
}

void Write(Level level, std::string_view text, const void* source) {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    if (s.consoleOn && level >= s.consoleLevel) {
        if (!s.console) s.console = MakeConsole();
        s.console->log(ToSpd(level), text);
    }
    if (s.file) ToFile(s, level, text, source);
    for (Capture* capture : s.captures)
        if (level >= capture->lowest_) capture->lines_.push_back({level, std::string(text)});
}

void OpenFile(const fs::path& dataFolder, FileSettings settings) {
    CloseFile();
    spdlog::file_event_handlers buffered;
    buffered.after_open = [](const spdlog::filename_t&, std::FILE* file) {
        std::setvbuf(file, nullptr, _IOFBF, FILE_BUFFER);
    };
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
        (dataFolder / "farm.log").string(), FILE_SIZE, OLDER_FILES, false, buffered);
    auto logger = std::make_shared<spdlog::logger>("file", sink);
    logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    logger->flush_on(spdlog::level::warn);
    const bool thread = settings.flushing == Flushing::Thread;
    {
        Sinks& s = sinks();
        std::lock_guard lock(s.mutex);
        s.folder = dataFolder;
        s.settings = std::move(settings);
        s.flushed = s.settings.clock();
        s.repeats.clear();
        s.file = logger;
    }
    if (thread) sinks().flusher = std::make_unique<Flusher>(FlushIfDue);
}

void CloseFile() {
    Sinks& s = sinks();
    s.flusher.reset();
    std::lock_guard lock(s.mutex);
    if (s.file) s.file->flush();
    s.file.reset();
}

void Tick() {
    Sinks& s = sinks();
    {
        std::lock_guard lock(s.mutex);
        ++s.frame;
        if (!s.file || s.settings.flushing != Flushing::Frame) return;
    }
    FlushIfDue();
}

void SetConsole(bool on) {
    std::lock_guard lock(sinks().mutex);
    sinks().consoleOn = on;
}

void SetConsoleLevel(Level lowest) {
    std::lock_guard lock(sinks().mutex);
    sinks().consoleLevel = lowest;
}

Capture::Capture(Level lowest) : lowest_(lowest) {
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
