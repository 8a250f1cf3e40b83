/*
 * Checks the simulation's options, resolves the files they name and works out which installs
 * belong to a shard. Check() returns the first problem it finds, and First() and End() rely on it,
 * since they divide by a count that it requires to be at least 1.
 */
#include "app/sim/SimOptions.h"

#include <cstdio>
#include <cstdlib>

#include "app/sim/BalanceTargets.h"
#include "content/FarmLayout.h"
#include "services/ServicesSandbox.h"

std::string SimOptions::Check() const {
    if (players < 1) return "--players must be at least 1";
    // Written as a negated comparison so that NaN is refused too; the frame time below does the
    // same.
    if (!(hours > 0.0) || hours > 10000.0) return "--hours must be above 0 and at most 10000";
    if (sessions < 1 || sessions > 1000) return "--sessions must be from 1 to 1000";
    if (jobs < 0) return "--jobs must not be negative";
    if (!(frameTime > 0.0f) || frameTime > 0.1f)
        return "--frame-time must be above 0 and at most 0.1";
    if (shard && (shard->count < 1 || shard->index < 1 || shard->index > shard->count))
        return "--shard must be K/N with K from 1 to N";
    // With no more shards than players, every shard holds at least one install.
    if (shard && shard->count > players) return "--shard cannot split into more than --players";
    if (!layout.empty() && !std::filesystem::is_regular_file(layout))
        return "There is no farm file " + layout.string();
    // Without --check or --targets the report only shows the shipped targets when it finds
    // them; an assets folder of an older version still plays.
    if (check || !targets.empty())
        if (std::string problem = BalanceTargets::Load(TargetsFile()).error; !problem.empty())
            return problem;
    if (!sandbox.empty() && !std::filesystem::is_regular_file(SandboxFile()))
        return "There is no sandbox profile " + sandbox + " (looked for " + SandboxFile().string() +
               ")";
    return {};
}

std::filesystem::path SimOptions::LayoutFile() const {
    return layout.empty() ? FarmLayout::DefaultFile() : layout;
}

std::filesystem::path SimOptions::TargetsFile() const {
    return targets.empty() ? BalanceTargets::DefaultFile() : targets;
}

// The same choice of profile as the game's --sandbox.
std::filesystem::path SimOptions::SandboxFile() const {
    return Orvane::SDK::ServicesSandbox::FindProfile(sandbox).file;
}

std::filesystem::path SimOptions::InstallFolder(int index) const {
    // Padded to four digits, so install 7 is in "0007"; longer numbers keep all their digits and
    // still fit the buffer.
    char name[16];
    std::snprintf(name, sizeof name, "%04d", index);
    return out / "installs" / name;
}

// Judges the form and the upper limit only: "0/4" parses, and Check() then refuses it. Text after
// the second number, as in "1/4x", gives nothing.
std::optional<SimShard> SimShard::Parse(const std::string& text) {
    const char* begin = text.c_str();
    char* slash = nullptr;
    long index = std::strtol(begin, &slash, 10);
    if (slash == begin || *slash != '/') return std::nullopt;
    char* end = nullptr;
    long count = std::strtol(slash + 1, &end, 10);
    if (end == slash + 1 || *end != '\0' || index > 1000000 || count > 1000000) return std::nullopt;
    return SimShard{static_cast<int>(index), static_cast<int>(count)};
}

int SimShard::First(int players) const {
    // Multiplied as long long, since players times index can exceed an int. With 10 players in 3
    // shards the shards start at 0, 3 and 6.
    return static_cast<int>(static_cast<long long>(players) * (index - 1) / count);
}

int SimShard::End(int players) const {
    // Equals First() of the next shard, so shards neither overlap nor leave gaps, and the last one
    // ends at `players`.
    return static_cast<int>(static_cast<long long>(players) * index / count);
}

std::string SimShard::Name() const { return std::to_string(index) + "/" + std::to_string(count); }
