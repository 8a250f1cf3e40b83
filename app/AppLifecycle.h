// What every way of running the game (the headless runner, the window) does at its start and
// at its orderly end, so both behave as the game does on a phone.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

class World;

namespace AppLifecycle {

// Chooses the run's assets folder: `chosen` (--assets) when given, else the folder already in
// use in this process, else the one next to the executable or in the install tree. Returns
// nullopt when the folder can be read, otherwise the message for the player.
std::optional<std::string> ChooseAssets(const std::optional<std::filesystem::path>& chosen);

// The orderly end of a run, as a phone ends an app that goes away: every component hears the
// application pause (true) and saves what it keeps in memory, then the store is flushed and
// this returns once every write is durable. Call it once, after the last frame.
void Shutdown(World& world);

// After Shutdown: false, with the count of changes lost and the store's file named on `err`,
// when saves were still failing at the end.
bool AllSaved(World& world, const std::filesystem::path& dataFolder, std::ostream& err);

}  // namespace AppLifecycle
