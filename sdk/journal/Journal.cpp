/*
 * Keeps recorded calls in a bounded queue and, while a logger is held, writes each one out as a
 * line of JSON. Record queues the entry, Line turns it into text and WriteLine logs it. An empty
 * file_ means memory only, and a failed open or a failed write both end in that state.
 */
#include "sdk/journal/Journal.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>

#include "engine/log/Log.h"

namespace Sdk {

Journal::Journal() = default;

Journal::Journal(const std::filesystem::path& dataFolder, std::size_t fileSize,
                 std::size_t fileCount) {
    const std::filesystem::path path = dataFolder / "journal.jsonl";
    try {
        // spdlog counts only the older files; one more is the current one.
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_st>(
            path.string(), fileSize, fileCount > 0 ? fileCount - 1 : 0);
        file_ = std::make_shared<spdlog::logger>("journal", sink);
        // The pattern prints the message alone; a time or level prefix would stop the line from
        // being plain JSON.
        file_->set_pattern("%v");
        // Lines are logged at info level, so each one is flushed as it is written.
        file_->flush_on(spdlog::level::info);
        file_->set_error_handler([this](const std::string& message) {
            Log::Error("The journal file cannot be written ({}); the journal goes on in memory.",
                       message);
            file_.reset();
        });
    } catch (const spdlog::spdlog_ex& error) {
        Log::Error("The journal file {} cannot be opened ({}); the journal goes on in memory.",
                   path.string(), error.what());
        file_.reset();
    }
}

Journal::~Journal() = default;

void Journal::Record(double time, std::string_view service, std::string_view call,
                     nlohmann::ordered_json args) {
    entries_.push_back({time, std::string(service), std::string(call), std::move(args)});
    // Write before trimming: the new entry is still at the back, and only then may the oldest one
    // go.
    if (file_) WriteLine(Line(entries_.back()));
    if (entries_.size() > MEMORY_ENTRIES) entries_.pop_front();
}

void Journal::WriteLine(const std::string& line) {
    // The error handler may drop the logger while it is logging; keep it alive for the call.
    const std::shared_ptr<spdlog::logger> file = file_;
    // The line is passed as an argument because its JSON braces would be read as placeholders in a
    // format string.
    file->info("{}", line);
}

std::vector<Journal::Entry> Journal::Find(std::string_view service, std::string_view call) const {
    std::vector<Entry> found;
    for (const Entry& entry : entries_)
        if (entry.service == service && entry.call == call) found.push_back(entry);
    return found;
}

std::string Journal::Line(const Entry& entry) {
    nlohmann::ordered_json line;
    line["time"] = entry.time;
    line["service"] = entry.service;
    line["call"] = entry.call;
    line["args"] = entry.args;
    // Texts from outside (remote settings, names) may hold broken UTF-8: replace, never fail.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace Sdk
