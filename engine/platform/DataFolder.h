// The folder that holds the saved state, the log and the outside-service journals: where it
// is, and making sure it exists and can be written before anything is put there.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

class DataFolder {
public:
    // The folder, or, when there is none, the reason in words for the player.
    struct Location {
        std::filesystem::path folder;
        std::string error;
    };

    // The folder given, else "$XDG_DATA_HOME/farm" (when set and absolute), else
    // "$HOME/.local/share/farm". With none of them there is no folder and an error.
    static Location Resolve(const std::optional<std::filesystem::path>& dataDir);

    // Creates the folder (and its parents) when missing, clears the write probes that killed
    // runs left in it, and checks that a file can be written in it. Returns nullopt when
    // ready, otherwise a message naming the folder and the reason, such as
    // "Data folder /x cannot be created: Permission denied".
    static std::optional<std::string> Prepare(const std::filesystem::path& folder);
};
