// The saved-state store: every key the game and the services keep across runs (typed
// integers, floats and texts), read from memory and written to one SQLite file by a writer
// thread of its own, so that no set and no flush ever waits for the disk on the frame thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/store/SavedValue.h"
#include "engine/store/StoreDatabase.h"

// Every call but the destructor's wait comes from one thread, the frame thread.
class SaveStore {
public:
    struct Settings {
        // Unflushed writes wait this long for company before the writer commits them: the
        // disk stays quiet, and the commit still lands well inside the promised second.
        std::chrono::milliseconds commitDelay{250};
        // How long a commit waits for another program's lock before it counts as failed.
        std::chrono::milliseconds busyTimeout{200};
        // The wait before a failed save is tried again; it doubles after each failure, up to
        // the last, and a flush tries at once.
        std::chrono::milliseconds firstRetry{500};
        std::chrono::milliseconds lastRetry{60000};
        // The SQLite file layer by name; empty for the system's own.
        std::string vfs;
        // The time in the name of a damaged file moved aside.
        std::function<std::time_t()> clock = [] { return std::time(nullptr); };
        // For tests: each write made outside a Together is committed on its own before the
        // set returns, so that a test sees which writes could reach the file apart.
        bool commitEachWrite = false;
    };

    // Opens the store file, or makes it, and checks it. Never fails:
    // - a file SQLite proves damaged is moved aside (to "<file>.broken-<time>"), every row
    //   that can still be read from it is carried into a fresh store, and one error line says
    //   how many keys were recovered and lost; a database that is not a store is moved aside;
    // - a file that cannot be written (locked, read-only, no space) is left as it is: its
    //   keys are read into memory and the store tries the file again at each flush and after
    //   a growing wait, saving every change once it can;
    // - a file that cannot even be read is left as it is, and the session plays from memory
    //   without saving, so that its keys are all back at the next start once it can be read.
    // Each of these says so in one error line, and SavesFailing() tells the player.
    static std::unique_ptr<SaveStore> OpenFile(const std::filesystem::path& file,
                                               Settings settings);
    static std::unique_ptr<SaveStore> OpenFile(const std::filesystem::path& file);
    // The same store on a database that lives in memory only, for tests.
    static std::unique_ptr<SaveStore> OpenInMemory(Settings settings);
    static std::unique_ptr<SaveStore> OpenInMemory();
    // Waits until everything written is durable (or its last try failed), then stops the
    // writer.
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    bool HasKey(std::string_view key) const;
    // A key that is absent, or was last written as another kind, reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    // Takes effect in memory at once, whatever kind the key had; durable within a second.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // Asks the writer for a durable commit now (and a new try of a failing file), and
    // returns at once.
    void Flush();

    // While it lives, the writes made meanwhile stay in one batch and so reach the file in one
    // commit, all or none: a payment and what it paid for are never saved apart.
    class Together {
    public:
        explicit Together(SaveStore& store);
        ~Together();
        Together(const Together&) = delete;
        Together& operator=(const Together&) = delete;

    private:
        SaveStore& store_;
    };
    // Returns once every write made so far is durable, or its commit has been tried and
    // failed, in which case the writes are kept for the next try. For a pause and shutdown.
    void WaitDurable();

    // True while changes cannot be saved: the last commit failed, or no file can be used.
    // The window shows a notice while it holds; a headless run ends with its own exit code.
    bool SavesFailing() const { return failing_.load(std::memory_order_acquire); }
    // The number of keys whose latest change is not saved because its commit failed.
    std::size_t UnsavedChanges() const { return unsaved_.load(std::memory_order_acquire); }
    // The commits the writer has tried so far, failed ones included.
    std::uint64_t CommitsTried() const;
    // Waits at most `limit` until the writer has tried `count` commits in all, without asking
    // it for one; false when the time ran out.
    bool WaitForCommitsTried(std::uint64_t count, std::chrono::milliseconds limit);

private:
    // A key's value in memory, and where its latest change waits in the pending batch.
    struct Entry {
        SavedValue value;
        std::uint64_t batch = 0;
        std::size_t slot = 0;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Values = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
    using Clock = std::chrono::steady_clock;

    SaveStore(std::filesystem::path file, std::string name, Settings settings);
    StoreDatabase::Options DatabaseOptions() const;
    void Start(std::unique_ptr<StoreDatabase> database);
    // Starts without a file: `retry` when the file is to be opened at the next tries (the
    // memory holds its keys, or there is no file yet), else this session saves nothing.
    void StartWithoutFile(bool retry, bool fileWasAbsent);
    bool Load(StoreDatabase& database, StoreDatabase::Problem& problem);
    void Salvage(const StoreDatabase::Problem& problem);
    void SetAside(const StoreDatabase::Problem& problem);
    void OpenLater(const StoreDatabase::Problem& problem);
    // Queues every key in memory for the writer, for a fresh file that is to hold them.
    void QueueAll();
    template <typename T>
    const T* Find(std::string_view key) const;
    Values::value_type& EntryFor(std::string_view key);
    void Queue(Values::value_type& keyed);

    void WriterLoop();
    void Save(std::span<const SavedWrite> batch, std::size_t keyCount);
    void Keep(std::span<const SavedWrite> writes);
    void Reopen();
    void ScheduleRetry();
    void Publish();

    const std::filesystem::path file_;
    // The file's path, or "in memory", for log lines.
    const std::string name_;
    const Settings settings_;
    // Frame thread only; its keys are never erased, so pending writes may point at them.
    Values values_;

    // Shared with the writer, which holds the mutex only to take a batch, never to commit it.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    // The batch being filled: its first `pendingCount_` slots are live; the rest keep their
    // buffers for reuse, so that a set allocates nothing once the store has warmed up.
    std::vector<SavedWrite> pending_;
    std::size_t pendingCount_ = 0;
    // The number of keys the file holds once the batch being filled is committed.
    std::size_t pendingKeyCount_ = 0;
    // Number of the batch being filled; every earlier one has been taken by the writer.
    std::uint64_t batch_ = 1;
    // The last batch whose commit has been tried.
    std::uint64_t settledBatch_ = 0;
    std::uint64_t commitsTried_ = 0;
    bool flushRequested_ = false;
    bool stopping_ = false;
    // Frame-thread writes that must share a batch are being made: the writer waits.
    int together_ = 0;
    // Set by the writer after each try, read by the frame thread.
    std::atomic<bool> failing_{false};
    std::atomic<std::size_t> unsaved_{0};

    // Writer thread only, once started.
    std::unique_ptr<StoreDatabase> database_;
    // Without a database: whether the file is tried again, and whether it must then be
    // empty (the memory did not come from it, so it must not be written over saved keys).
    bool retryFile_ = false;
    bool fileWasAbsent_ = false;
    // Changes whose commit failed, each key once with its latest value, for the next try.
    std::vector<SavedWrite> unsavedWrites_;
    std::unordered_map<const std::string*, std::size_t> unsavedSlots_;
    // One error line per run of failures.
    bool failureLogged_ = false;
    Clock::time_point retryAt_;
    std::chrono::milliseconds retryDelay_{0};
    std::thread writer_;
};
