/*
 * Settles which folder assets are read from and builds paths inside it. Find picks a folder that
 * passes Check, UseFolder stores one in a slot shared by the whole process, and File joins a name
 * to the stored folder, searching first if the slot is still unset.
 */
#include "engine/platform/Assets.h"

#include <system_error>

namespace Assets {

namespace {

std::optional<std::filesystem::path>& InUse() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable.parent_path();
}

}  // namespace

Location Check(const std::filesystem::path& folder) {
    if (folder.empty()) return {{}, "The assets folder given is an empty path"};
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return {{},
                "The assets folder " + folder.string() + " is not a folder" +
                    (error ? ": " + error.message() : std::string())};
    // Opening the listing tests read permission, which is_directory does not.
    std::filesystem::directory_iterator listing(folder, error);
    if (error)
        return {{}, "The assets folder " + folder.string() + " cannot be read: " + error.message()};
    return {folder, {}};
}

Location Find(const std::optional<std::filesystem::path>& chosen) {
    // A chosen folder that fails is reported, with no fallback to the usual places.
    if (chosen) return Check(*chosen);
    const std::filesystem::path here = ExecutableFolder();
    const std::filesystem::path beside = here / "assets";
    // A program at /opt/bin/game looks in /opt/bin/assets, then in /opt/share/farm/assets.
    const std::filesystem::path installed = here.parent_path() / "share" / "farm" / "assets";
    for (const std::filesystem::path& folder : {beside, installed})
        if (Location found = Check(folder); found.error.empty()) return found;
    return {{},
            "No assets folder: neither " + beside.string() + " nor " + installed.string() +
                " can be read; choose one with --assets DIR"};
}

void UseFolder(const std::filesystem::path& folder) { InUse() = folder; }

bool HasFolder() { return InUse().has_value(); }

std::filesystem::path File(std::string_view name) {
    // The result is kept, so later calls skip the search.
    if (!InUse()) InUse() = Find(std::nullopt).folder;
    return *InUse() / name;
}

}  // namespace Assets
