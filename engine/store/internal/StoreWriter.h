// The part of the saved-state store that brings the changes made in memory to its file: one
// batch per commit, the retries of a failing file, and the hook after each commit. Its two
// forms differ only in who makes the commits: a thread of its own (ThreadWriter), or the
// frame's end and a timer on a platform without threads (FrameWriter).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/store/SaveStore.h"
#include "engine/store/internal/KeyMap.h"
#include "engine/store/internal/SavedValue.h"
#include "engine/store/internal/StoreDatabase.h"

class StoreWriter {
public:
    // What the writer starts with: the database to write into, or none, and then whether the
    // file is to be tried again, and whether it must then be empty (the memory did not come
    // from it, so it must not be written over saved keys).
    struct Start {
        std::unique_ptr<StoreDatabase> database;
        bool retryFile = false;
        bool fileWasAbsent = false;
    };

    // The form the settings choose.
    static std::unique_ptr<StoreWriter> Make(std::filesystem::path file, std::string name,
                                             SaveStore::Settings settings, Start start);
    virtual ~StoreWriter() = default;
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Frame thread: puts the key's latest value into the batch being filled; the store then
    // holds `keyCount` keys.
    void Queue(KeyMap::Keyed& keyed, std::size_t keyCount);
    // The promises of SaveStore's calls of the same names.
    virtual void Flush() = 0;
    virtual void WaitDurable() = 0;
    virtual bool WaitForCommitsTried(std::uint64_t count, std::chrono::milliseconds limit) = 0;
    // The end of a frame, or the timer's call.
    virtual void Tick() {}
    void BeginTogether();
    void EndTogether();

    bool SavesFailing() const { return failing_.load(std::memory_order_acquire); }
    std::size_t UnsavedChanges() const { return unsaved_.load(std::memory_order_acquire); }
    std::uint64_t CommitsTried() const;

protected:
    using Clock = std::chrono::steady_clock;

    StoreWriter(std::filesystem::path file, std::string name, SaveStore::Settings settings,
                Start start);
    // With the lock held: a batch has started.
    virtual void BatchStarted() { Wake(); }
    // With the lock held: a batch has started, or a block of writes that belong together
    // has ended.
    virtual void Wake() {}
    // Takes the batch being filled and commits it, the lock let go meanwhile; then hands it to
    // the hook after a commit, which settles it (at once, or later). Held again on return.
    void CommitPending(std::unique_lock<std::mutex>& lock);
    // The number of the last batch that a wait for everything written must see settled.
    std::uint64_t LastBatchToSettle() const;
    // Whether a failing file is to be tried again when its wait is over.
    bool Retrying() const { return SavesFailing() && (database_ || retryFile_); }

    const SaveStore::Settings settings_;
    // Shared between the frame and the committing side; the lock is never held for a commit.
    mutable std::mutex mutex_;
    std::condition_variable settled_;
    // The batch being filled: its first `pendingCount_` slots are live; the rest keep their
    // buffers for reuse, so that a set allocates nothing once the store has warmed up.
    std::vector<SavedWrite> pending_;
    std::size_t pendingCount_ = 0;
    // The number of keys the file holds once the batch being filled is committed.
    std::size_t pendingKeyCount_ = 0;
    // Number of the batch being filled; every earlier one has been taken.
    std::uint64_t batch_ = 1;
    // The last batch whose commit has been tried and settled.
    std::uint64_t settledBatch_ = 0;
    std::uint64_t commitsTried_ = 0;
    bool flushRequested_ = false;
    // Writes that must share a batch are being made: no batch is taken meanwhile.
    int together_ = 0;
    // When a failing file is tried again.
    Clock::time_point retryAt_;
    // The committing side only.
    std::unique_ptr<StoreDatabase> database_;

private:
    // Commits the batch, and what earlier failed commits kept; true when the database took
    // them, which are then in `committed`.
    bool Save(std::span<const SavedWrite> batch, std::size_t keyCount,
              std::vector<SavedWrite>& committed);
    // The hook has reported on the commit of batch `taken`, whose writes are `writes`.
    void Synced(std::uint64_t taken, const std::vector<SavedWrite>& writes, bool ok);
    void Keep(std::span<const SavedWrite> writes);
    void Reopen();
    void ScheduleRetry();
    void Publish();
    // For tests that ask for it: a write made outside a block of writes that belong together
    // is committed before the set returns.
    void CommitIfEachWrite();

    const std::filesystem::path file_;
    // The file's path, or "in memory", for log lines.
    const std::string name_;
    bool retryFile_ = false;
    bool fileWasAbsent_ = false;
    // The batch being committed: swapped with the pending one, so that both keep buffers.
    std::vector<SavedWrite> committing_;
    // Changes whose commit failed, each key once with its latest value, for the next try.
    std::vector<SavedWrite> unsavedWrites_;
    std::unordered_map<const std::string*, std::size_t> unsavedSlots_;
    // One error line per run of failures.
    bool failureLogged_ = false;
    // The hook's last report said the commit did not become durable: saves are failing until
    // one does.
    bool syncFailing_ = false;
    std::chrono::milliseconds retryDelay_{0};
    // Set after each try, read by the frame.
    std::atomic<bool> failing_{false};
    std::atomic<std::size_t> unsaved_{0};
    // Goes with the writer: the hook's report after a commit checks that it is still there.
    std::shared_ptr<void> alive_ = std::make_shared<bool>(true);
};
