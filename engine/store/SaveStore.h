// The saved-state store: every key the game and the services keep across runs (typed
// integers, floats and texts), read from memory and written to one SQLite file by a writer
// thread of its own, so that no set and no flush ever waits for the disk on the frame thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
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
    // Opens the store file, or makes it. Never fails: a file that cannot be opened or read, or
    // is not a store, is moved aside (to "<file>.broken-<time>") with one error line naming it,
    // and a fresh store starts there, or in memory when even that cannot be done.
    static std::unique_ptr<SaveStore> OpenFile(const std::filesystem::path& file);
    // The same store on a database that lives in memory only, for tests.
    static std::unique_ptr<SaveStore> OpenInMemory();
    // Waits until everything written is durable, then stops the writer.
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
    // Asks the writer for a durable commit now, and returns at once.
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
    // Returns once every write made so far is durable (or its commit failed and was logged,
    // in which case the writes are kept for the next commit). For a pause and for shutdown.
    void WaitDurable();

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

    explicit SaveStore(std::string name);
    static std::unique_ptr<SaveStore> OpenFresh(const std::filesystem::path& file,
                                                const std::string& failure);
    void Start(std::unique_ptr<StoreDatabase> database);
    bool Load(StoreDatabase& database, std::string& failure);
    template <typename T>
    const T* Find(std::string_view key) const;
    Values::value_type& EntryFor(std::string_view key);
    void Queue(Values::value_type& keyed);
    void WriterLoop();
    void Save(std::span<const SavedWrite> batch, std::vector<SavedWrite>& unsaved);

    // The file's path, or "in memory", for log lines.
    const std::string name_;
    // Frame thread only; its keys are never erased, so pending writes may point at them.
    Values values_;

    // Shared with the writer, which holds the mutex only to take a batch, never to commit it.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    // The batch being filled: its first `pendingCount_` slots are live; the rest keep their
    // buffers for reuse, so that a set allocates nothing once the store has warmed up.
    std::vector<SavedWrite> pending_;
    std::size_t pendingCount_ = 0;
    // Number of the batch being filled; every earlier one has been taken by the writer.
    std::uint64_t batch_ = 1;
    // The last batch whose commit has been tried.
    std::uint64_t settledBatch_ = 0;
    bool flushRequested_ = false;
    bool stopping_ = false;
    // Frame-thread writes that must share a batch are being made: the writer waits.
    int together_ = 0;

    // Writer thread only, once started.
    std::unique_ptr<StoreDatabase> database_;
    std::thread writer_;
};
