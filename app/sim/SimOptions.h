// What `farm sim` is asked to do: how many installs to play, for how long, in how many
// sessions, on which sandbox and farm file, from which seed, and where the report goes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// One share of a study's installs: shard `index` of `count`, numbered from 1. The installs
// are split into `count` runs of consecutive numbers, as even in length as they can be.
struct SimShard {
    int index = 1;
    int count = 1;

    // "K/N" read as shard K of N; nothing when the text is not of that form.
    static std::optional<SimShard> Parse(const std::string& text);
    // The first install of the shard and the one after its last, of a study of `players`.
    int First(int players) const;
    int End(int players) const;
    std::string Name() const;
};

struct SimOptions {
    int players = 100;
    double hours = 3.0;      // game time of each install, over all its sessions
    bool hoursGiven = true;  // false: a check plays the targets file's hours instead
    int sessions = 1;        // play is split into this many sessions with a pause between them
    std::string sandbox;     // a sandbox profile's name or file; empty: the shipped one
    std::filesystem::path layout;   // a farm file; empty: the shipped one
    std::filesystem::path targets;  // a balance targets file; empty: the shipped one
    bool check = false;             // --check: a missed balance target fails the run
    unsigned seed = 1;              // every install's temper and random sources come from it
    std::filesystem::path out = "sim-out";
    std::optional<std::filesystem::path> assets;  // --assets of the game, else its own
    int jobs = 0;                                 // installs played at once; 0: one per core
    float frameTime = 0.02f;
    // --shard K/N: play only that share of the installs and write their raw results.
    std::optional<SimShard> shard;

    // An error in words when a value is out of range, else empty.
    std::string Check() const;
    // The farm file and the sandbox file the installs play on (the shipped ones by default).
    std::filesystem::path LayoutFile() const;
    std::filesystem::path SandboxFile() const;
    std::filesystem::path TargetsFile() const;
    // Where install `index` keeps its saved state, journal and result.
    std::filesystem::path InstallFolder(int index) const;
};
