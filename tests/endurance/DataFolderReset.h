// Empties the data folder an endurance run plays on, but only a folder that holds nothing but
// a data folder's files (the store, the logs, the journals, a run's output, and the probe that
// a game killed while it checked the folder was writable leaves behind): a folder given by
// mistake is refused, not wiped.
#pragma once

#include <filesystem>
#include <string>

inline bool ResetDataFolder(const std::filesystem::path& folder, std::string& problem) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::exists(folder, error)) {
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            bool ours = entry.is_regular_file() &&
                        (name.rfind("save.db", 0) == 0 || name.rfind("farm", 0) == 0 ||
                         name.rfind("journal", 0) == 0 || name.rfind(".write-probe-", 0) == 0 ||
                         name == "run-output.txt");
            if (!ours) {
                problem = folder.string() + " holds " + name + ", so it is not a data folder";
                return false;
            }
        }
        fs::remove_all(folder, error);
    }
    fs::create_directories(folder, error);
    if (error) problem = folder.string() + ": " + error.message();
    return !error;
}
