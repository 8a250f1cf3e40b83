#include "app/sim/SimOptions.h"

#include <cstdio>

#include "content/FarmLayout.h"
#include "services/ServicesSandbox.h"

std::string SimOptions::Check() const {
    if (players < 1) return "--players must be at least 1";
    if (!(hours > 0.0) || hours > 10000.0) return "--hours must be above 0 and at most 10000";
    if (sessions < 1 || sessions > 1000) return "--sessions must be from 1 to 1000";
    if (jobs < 0) return "--jobs must not be negative";
    if (!(frameTime > 0.0f) || frameTime > 0.1f)
        return "--frame-time must be above 0 and at most 0.1";
    if (!layout.empty() && !std::filesystem::is_regular_file(layout))
        return "There is no farm file " + layout.string();
    if (!sandbox.empty() && !std::filesystem::is_regular_file(SandboxFile()))
        return "There is no sandbox profile " + sandbox + " (looked for " + SandboxFile().string() +
               ")";
    return {};
}

std::filesystem::path SimOptions::LayoutFile() const {
    return layout.empty() ? FarmLayout::DefaultFile() : layout;
}

// The same choice of profile as the game's --sandbox.
std::filesystem::path SimOptions::SandboxFile() const {
    return Orvane::SDK::ServicesSandbox::FindProfile(sandbox).file;
}

std::filesystem::path SimOptions::InstallFolder(int index) const {
    char name[16];
    std::snprintf(name, sizeof name, "%04d", index);
    return out / "installs" / name;
}
