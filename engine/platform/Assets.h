// The folder the game's assets (the farm layout, the sandbox's and the services' settings) are
// read from: one per process, found next to the executable or in the install tree beside it,
// or chosen by the player. Every asset is read through File(), the one place that can later
// read from a preloaded bundle instead.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Assets {

// A folder that can be read, or, when there is none, the reason in words for the player.
struct Location {
    std::filesystem::path folder;
    std::string error;
};

// `chosen` when given; else "assets" next to the running executable, else the install tree's
// "../share/farm/assets" from it. The folder must exist and its listing must be readable.
Location Find(const std::optional<std::filesystem::path>& chosen);
// The same check for one folder.
Location Check(const std::filesystem::path& folder);

// Every later File() reads from `folder`.
void UseFolder(const std::filesystem::path& folder);
// Whether UseFolder was called in this process.
bool HasFolder();
// The asset `name` in the folder in use ("farm.json", "sandbox/offline.json"). Before any
// UseFolder, the folder Find() gives without a choice.
std::filesystem::path File(std::string_view name);

}  // namespace Assets
