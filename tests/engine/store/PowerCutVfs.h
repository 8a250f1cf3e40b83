// A SQLite file layer for tests that stands for a disk losing its power. Reads and writes pass
// through to the real files, but what was written to a file since its last sync is remembered
// apart; at the cut, every later write, sync and removal fails, and once the store has let go
// of its files the unsynced writes are thrown away (all of them, or a random part of their
// sectors), as a disk's cache would lose them.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <string>

class PowerCutVfs {
public:
    static constexpr const char* NAME = "farm-power-cut";

    // Registers the layer under NAME (not as the default).
    PowerCutVfs();
    ~PowerCutVfs();
    PowerCutVfs(const PowerCutVfs&) = delete;
    PowerCutVfs& operator=(const PowerCutVfs&) = delete;

    // Power goes at the `writes`-th write from now: that write and everything after it fails.
    // With `randomPart`, each unsynced sector is lost or kept by the seeded coin.
    void CutAtWrite(std::uint64_t writes, bool randomPart, unsigned seed);
    bool IsCut() const;
    // Puts the files the way the disk holds them after the cut; call once no connection is
    // open on them. Nothing happens if the power never went.
    void ThrowAwayUnsynced();
    // Forgets every file, for a new round on new files.
    void Reset();
    std::uint64_t Syncs() const;
    std::uint64_t Writes() const;

private:
    struct FileState {
        // The file's size at its last sync, and the bytes each sector changed since then held
        // at that sync (only the part below that size).
        sqlite3_int64 durableSize = 0;
        std::map<sqlite3_int64, std::string> before;
    };
    struct File;
    friend struct File;

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                    int* outFlags);
    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir);
    static PowerCutVfs& Of(sqlite3_vfs* vfs) { return *static_cast<PowerCutVfs*>(vfs->pAppData); }

    // Each returns false once the power is gone.
    bool BeforeWrite(File& file, sqlite3_int64 offset, int amount);
    bool BeforeTruncate(File& file, sqlite3_int64 size);
    bool AfterSync(File& file);
    void Remember(File& file, FileState& state, sqlite3_int64 sector);

    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    sqlite3_io_methods methods_{};
    mutable std::mutex mutex_;
    std::map<std::string, FileState> files_;
    std::uint64_t writesLeft_ = 0;
    bool armed_ = false;
    bool cut_ = false;
    bool randomPart_ = false;
    std::mt19937 random_;
    std::uint64_t syncs_ = 0;
    std::uint64_t writes_ = 0;
};
