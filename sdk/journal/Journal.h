// The record of every call the sandbox services receive, so the monetisation flow can be read
// and tested as the outside services see it: one JSON object per line in "journal.jsonl" in the
// data folder (size-capped and rotated like the log), and the latest entries in memory.
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace spdlog {
class logger;
}

namespace Sdk {

class Journal {
public:
    struct Entry {
        double time;  // seconds, the sandbox host's clock
        std::string service;
        std::string call;
        nlohmann::ordered_json args;  // an array: the call's arguments in order
    };

    static constexpr std::size_t FILE_SIZE = 5 * 1024 * 1024;
    static constexpr std::size_t FILE_COUNT = 3;  // "journal.jsonl" and two older files
    // The memory keeps this many latest entries, so a long run does not grow without end.
    static constexpr std::size_t MEMORY_ENTRIES = 10000;

    // In memory only (tests).
    Journal();
    // Also writes to the data folder. A file that cannot be opened or written gives one error
    // line and the journal goes on in memory.
    explicit Journal(const std::filesystem::path& dataFolder, std::size_t fileSize = FILE_SIZE,
                     std::size_t fileCount = FILE_COUNT);
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    void Record(double time, std::string_view service, std::string_view call,
                nlohmann::ordered_json args);

    const std::deque<Entry>& entries() const { return entries_; }
    // The entries of one call of one service, oldest first.
    std::vector<Entry> Find(std::string_view service, std::string_view call) const;
    // The line an entry is written as: {"time":..,"service":..,"call":..,"args":[..]}.
    static std::string Line(const Entry& entry);

private:
    void WriteLine(const std::string& line);

    std::deque<Entry> entries_;
    std::shared_ptr<spdlog::logger> file_;
};

}  // namespace Sdk
