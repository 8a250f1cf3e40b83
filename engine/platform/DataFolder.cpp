/*
 * Decides which folder holds the data and makes sure it can be written. Resolve only chooses a
 * path, from the caller's folder, then XDG_DATA_HOME, then HOME, and creates nothing. Prepare
 * creates the folder it is given and tries a real write there, returning the failure in words or
 * nothing on success.
 */
#include "engine/platform/DataFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace {

constexpr const char* FOLDER_NAME = "farm";

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so Resolve moves on to its next choice.
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

std::string Failure(const std::filesystem::path& folder, const char* what,
                    const std::error_code& error) {
    return "Data folder " + folder.string() + " cannot be " + what + ": " + error.message();
}

constexpr std::string_view PROBE_PREFIX = ".write-probe-";

// Removes the probes that runs killed during their check left behind: those whose process
// is gone. A probe of a run still going is its own and stays.
void ClearStaleProbes(const std::filesystem::path& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(PROBE_PREFIX)) continue;
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + PROBE_PREFIX.size(), &end, 10);
        // Signal 0 delivers nothing and only asks whether the process exists. ESRCH alone means it
        // is gone; EPERM would mean it runs under another user. The pid must be above 0 because
        // kill takes 0 and negatives as groups of processes, and a name such as .write-probe-12x
        // fails the end check.
        const bool gone =
            pid > 0 && *end == '\0' && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        if (gone) std::filesystem::remove(entry.path(), error);
    }
}

// Writes one byte to a probe file in the folder and removes it again.
std::error_code WriteProbe(const std::filesystem::path& folder) {
    // The pid keeps runs side by side off each other's probe and tells ClearStaleProbes whose it
    // was.
    const std::filesystem::path probe =
        folder / (std::string(PROBE_PREFIX) + std::to_string(static_cast<long>(getpid())));
    const int file = open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0) {
        return {errno, std::generic_category()};
    }
    std::error_code error;
    if (write(file, "x", 1) != 1) {
        error = {errno, std::generic_category()};
    }
    // Closing can report a write that failed late. The first error is kept, and the probe is still
    // unlinked below.
    if (close(file) != 0 && !error) {
        error = {errno, std::generic_category()};
    }
    if (unlink(probe.c_str()) != 0 && !error) {
        error = {errno, std::generic_category()};
    }
    return error;
}

}  // namespace

DataFolder::Location DataFolder::Resolve(const std::optional<std::filesystem::path>& dataDir) {
    if (dataDir) {
        if (dataDir->empty()) {
            return {{}, "The data folder given is an empty path"};
        }
        return {*dataDir, {}};
    }
    // Relative values of XDG_DATA_HOME are to be ignored.
    if (const auto xdg = Environment("XDG_DATA_HOME");
        xdg && std::filesystem::path(*xdg).is_absolute()) {
        return {std::filesystem::path(*xdg) / FOLDER_NAME, {}};
    }
    if (const auto home = Environment("HOME")) {
        return {std::filesystem::path(*home) / ".local" / "share" / FOLDER_NAME, {}};
    }
    return {{},
            "No data folder: neither XDG_DATA_HOME nor HOME is set; give a data folder "
            "explicitly"};
}

std::optional<std::string> DataFolder::Prepare(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // is_directory clears the error or sets its own, so the second check keeps a real cause from
    // being replaced by not_a_directory.
    if (!error && !std::filesystem::is_directory(folder, error) && !error) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    if (error) {
        return Failure(folder, "created", error);
    }
    ClearStaleProbes(folder);
    if (const std::error_code probe = WriteProbe(folder)) {
        return Failure(folder, "written", probe);
    }
    return std::nullopt;
}
