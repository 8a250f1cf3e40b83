/*
 * Wraps SQLite's default file layer to simulate a power cut: the real files take writes at once,
 * while files_ keeps, per path, the size at the last sync and the old bytes of sectors changed
 * since. CutAtWrite arms the cut; once it strikes, writes, truncates, syncs and deletes fail,
 * though reads still work. ThrowAwayUnsynced then rewinds the files to what a disk could hold, and
 * Reset makes the layer usable again, so they are called in that order. The state shared by open
 * files is guarded by mutex_.
 */
#include "tests/engine/store/PowerCutVfs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace {

// Old bytes are kept, and after a cut lost or spared, in units of this size.
constexpr sqlite3_int64 SECTOR = 512;

}  // namespace

// A file of this layer: the real file follows it in the same allocation.
struct PowerCutVfs::File {
    // Must stay the first member: SQLite hands back a pointer to it, which Of casts to the whole
    // File.
    sqlite3_file base;
    PowerCutVfs* owner;
    std::string* path;
    sqlite3_file* real;

    static File& Of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }
    static sqlite3_file* Real(sqlite3_file* file) { return Of(file).real; }

    static int Close(sqlite3_file* file) {
        File& self = Of(file);
        const int result = self.real->pMethods ? self.real->pMethods->xClose(self.real) : SQLITE_OK;
        delete self.path;
        return result;
    }
    static int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
        return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
    }
    static int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
        File& self = Of(file);
        if (!self.owner->BeforeWrite(self, offset, amount)) return SQLITE_IOERR_WRITE;
        return self.real->pMethods->xWrite(self.real, buffer, amount, offset);
    }
    static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
        File& self = Of(file);
        if (!self.owner->BeforeTruncate(self, size)) return SQLITE_IOERR_TRUNCATE;
        return self.real->pMethods->xTruncate(self.real, size);
    }
    // The real file needs no sync: what counts as on the disk is this layer's to say.
    static int Sync(sqlite3_file* file, int) {
        File& self = Of(file);
        return self.owner->AfterSync(self) ? SQLITE_OK : SQLITE_IOERR_FSYNC;
    }
    static int FileSize(sqlite3_file* file, sqlite3_int64* size) {
        return Real(file)->pMethods->xFileSize(Real(file), size);
    }
    static int Lock(sqlite3_file* file, int level) {
        return Real(file)->pMethods->xLock(Real(file), level);
    }
    static int Unlock(sqlite3_file* file, int level) {
        return Real(file)->pMethods->xUnlock(Real(file), level);
    }
    static int CheckReservedLock(sqlite3_file* file, int* out) {
        return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
    }
    static int FileControl(sqlite3_file* file, int op, void* arg) {
        return Real(file)->pMethods->xFileControl(Real(file), op, arg);
    }
    static int SectorSize(sqlite3_file* file) {
        return Real(file)->pMethods->xSectorSize(Real(file));
    }
    static int DeviceCharacteristics(sqlite3_file* file) {
        return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
    }
    static int ShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
        return Real(file)->pMethods->xShmMap(Real(file), page, size, extend, out);
    }
    static int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
        return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* file) { Real(file)->pMethods->xShmBarrier(Real(file)); }
    static int ShmUnmap(sqlite3_file* file, int deleteFlag) {
        return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
    }
};

PowerCutVfs::PowerCutVfs() : real_(sqlite3_vfs_find(nullptr)) {
    if (!real_) throw std::runtime_error("no SQLite file layer to wrap");
    vfs_ = *real_;
    // SQLite allocates this many bytes per open file, enough for File and the real layer's own
    // structure behind it.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.zName = NAME;
    vfs_.pAppData = this;
    vfs_.pNext = nullptr;
    vfs_.xOpen = Open;
    vfs_.xDelete = Delete;
    // Version 2 ends with the shared-memory methods. The two null entries are the memory-mapping
    // calls of version 3, which SQLite does not make here, so database pages go through Read and
    // Write.
    methods_ = {2,
                File::Close,
                File::Read,
                File::Write,
                File::Truncate,
                File::Sync,
                File::FileSize,
                File::Lock,
                File::Unlock,
                File::CheckReservedLock,
                File::FileControl,
                File::SectorSize,
                File::DeviceCharacteristics,
                File::ShmMap,
                File::ShmLock,
                File::ShmBarrier,
                File::ShmUnmap,
                nullptr,
                nullptr};
    // The 0 leaves the default layer as it is, so a connection has to ask for this one by name.
    sqlite3_vfs_register(&vfs_, 0);
}

// Connections using this layer must be closed before, as SQLite would still call into vfs_ and
// methods_.
PowerCutVfs::~PowerCutVfs() { sqlite3_vfs_unregister(&vfs_); }

int PowerCutVfs::Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                      int* outFlags) {
    PowerCutVfs& self = Of(vfs);
    File& wrapped = File::Of(file);
    // SQLite calls xClose only when pMethods is set. It stays null until the real open has
    // succeeded, so a failed open gets no Close and path is allocated only after that point.
    wrapped.base.pMethods = nullptr;
    wrapped.owner = &self;
    wrapped.real = reinterpret_cast<sqlite3_file*>(&wrapped + 1);
    const int result = self.real_->xOpen(self.real_, name, wrapped.real, flags, outFlags);
    if (result != SQLITE_OK) return result;
    wrapped.path = new std::string(name ? name : "");
    wrapped.base.pMethods = &self.methods_;
    std::lock_guard lock(self.mutex_);
    // A file met for the first time is on the disk as it is.
    if (name && !self.files_.contains(*wrapped.path)) {
        // Later opens of a known path skip this, since the file may by then hold unsynced bytes
        // that must not count as durable.
        sqlite3_int64 size = 0;
        wrapped.real->pMethods->xFileSize(wrapped.real, &size);
        self.files_[*wrapped.path].durableSize = size;
    }
    return SQLITE_OK;
}

int PowerCutVfs::Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    PowerCutVfs& self = Of(vfs);
    {
        std::lock_guard lock(self.mutex_);
        if (self.cut_) return SQLITE_IOERR_DELETE;
        // A delete is final at once and no cut brings the file back. A new file under the same
        // name is then met as new.
        self.files_.erase(name);
    }
    return self.real_->xDelete(self.real_, name, syncDir);
}

// Called with mutex_ held and before the real file changes. Only the first copy since the last
// sync is kept, as a later one would pick up unsynced bytes.
void PowerCutVfs::Remember(File& file, FileState& state, sqlite3_int64 sector) {
    if (state.before.contains(sector)) return;
    const sqlite3_int64 start = sector * SECTOR;
    // Only bytes within the durable size are worth keeping. With durableSize 700, sector 1 starts
    // at 512 and keeps 188 bytes, and sector 2 keeps none.
    const sqlite3_int64 length = std::clamp<sqlite3_int64>(state.durableSize - start, 0, SECTOR);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    if (length > 0)
        file.real->pMethods->xRead(file.real, bytes.data(), static_cast<int>(length), start);
    state.before.emplace(sector, std::move(bytes));
}

bool PowerCutVfs::BeforeWrite(File& file, sqlite3_int64 offset, int amount) {
    std::lock_guard lock(mutex_);
    if (cut_) return false;
    ++writes_;
    // The write that brings the count to zero is itself refused: after CutAtWrite(3) two writes
    // pass and the third fails. Truncates do not count.
    if (armed_ && --writesLeft_ == 0) {
        cut_ = true;
        return false;
    }
    FileState& state = files_[*file.path];
    // A write of 100 bytes at offset 1000 ends at byte 1099 and so touches sectors 1 and 2.
    for (sqlite3_int64 sector = offset / SECTOR; sector <= (offset + amount - 1) / SECTOR; ++sector)
        Remember(file, state, sector);
    return true;
}

bool PowerCutVfs::BeforeTruncate(File& file, sqlite3_int64 size) {
    std::lock_guard lock(mutex_);
    if (cut_) return false;
    FileState& state = files_[*file.path];
    // Covers the sectors that lose durable bytes, the partly cut one included: going from 1500 to
    // 600 bytes remembers sectors 1 and 2.
    for (sqlite3_int64 sector = size / SECTOR; sector * SECTOR < state.durableSize; ++sector)
        Remember(file, state, sector);
    return true;
}

bool PowerCutVfs::AfterSync(File& file) {
    std::lock_guard lock(mutex_);
    if (cut_) return false;
    ++syncs_;
    FileState& state = files_[*file.path];
    state.before.clear();
    // All that was written so far now counts as on the disk, so the old bytes are dropped and the
    // current size becomes the durable one.
    file.real->pMethods->xFileSize(file.real, &state.durableSize);
    return true;
}

// With randomPart each unsynced sector has an even chance of surviving the cut; the seed makes
// that choice repeatable. Without it all of them are lost.
void PowerCutVfs::CutAtWrite(std::uint64_t writes, bool randomPart, unsigned seed) {
    std::lock_guard lock(mutex_);
    armed_ = true;
    writesLeft_ = writes;
    randomPart_ = randomPart;
    random_.seed(seed);
}

bool PowerCutVfs::IsCut() const {
    std::lock_guard lock(mutex_);
    return cut_;
}

void PowerCutVfs::ThrowAwayUnsynced() {
    std::lock_guard lock(mutex_);
    if (!cut_) return;
    for (auto& [path, state] : files_) {
        // Opened without O_CREAT, so a file that no longer exists is skipped, not made anew.
        const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) continue;
        const off_t current = lseek(fd, 0, SEEK_END);
        sqlite3_int64 size = state.durableSize;
        for (const auto& [sector, bytes] : state.before) {
            const sqlite3_int64 start = sector * SECTOR;
            if (randomPart_ && random_() % 2 == 0) {
                // This sector reached the disk after all.
                size = std::max(size, std::min<sqlite3_int64>(start + SECTOR, current));
                continue;
            }
            std::string lost = bytes;
            // Padding with zeros wipes the unsynced rest of the sector. What reaches past the
            // final size is cut off by ftruncate, which therefore comes after the loop.
            lost.resize(static_cast<std::size_t>(SECTOR), '\0');
            if (pwrite(fd, lost.data(), lost.size(), start) < 0) break;
        }
        if (ftruncate(fd, size) != 0) ADD_FAILURE() << "could not cut " << path;
        close(fd);
    }
    files_.clear();
}

// Forgets the tracked files, so ThrowAwayUnsynced has nothing to rewind afterwards. The write and
// sync counters run on.
void PowerCutVfs::Reset() {
    std::lock_guard lock(mutex_);
    files_.clear();
    armed_ = false;
    cut_ = false;
}

std::uint64_t PowerCutVfs::Syncs() const {
    std::lock_guard lock(mutex_);
    return syncs_;
}

std::uint64_t PowerCutVfs::Writes() const {
    std::lock_guard lock(mutex_);
    return writes_;
}
