// The saved-state store: every key the game and the services keep across runs (typed
// integers, floats and texts), read from memory and written to one SQLite file by a writer
// of its own, so that no set and no flush ever waits for the disk on the frame thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/store/SavedKey.h"

class KeyMap;
class StoreWriter;

// Every call but the destructor's wait comes from one thread, the frame thread.
class SaveStore {
public:
    // Who commits: a thread of the store's own, or the end of each frame and a timer through
    // Tick, on a platform that cannot start threads (the browser). The promises are the same.
    enum class Writer { Thread, Frame };

    struct Settings {
#ifdef __EMSCRIPTEN__
        Writer writer = Writer::Frame;
#else
        Writer writer = Writer::Thread;
#endif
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
        // The time the waits of Writer::Frame follow (and the retries of both); tests step
        // their own.
        std::function<std::chrono::steady_clock::time_point()> now = std::chrono::steady_clock::now;
        // Called after each commit with a `done` to call once the commit is durable, which may
        // be later (the browser syncs the file to its own storage first); done(false) keeps
        // the commit's writes for the next try. By default the commit is durable at once.
        std::function<void(std::function<void(bool ok)> done)> afterCommit =
            [](const std::function<void(bool)>& done) { done(true); };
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
    // A typed key of another kind does not build with these (SavedKey).
    template <OtherKindThan<int> V>
    int GetInt(SavedKey<V> key, int defaultValue = 0) const = delete;
    template <OtherKindThan<float> V>
    float GetFloat(SavedKey<V> key, float defaultValue = 0.0f) const = delete;
    template <OtherKindThan<std::string> V>
    std::string GetString(SavedKey<V> key, std::string_view defaultValue = "") const = delete;
    template <OtherKindThan<int> V>
    void SetInt(SavedKey<V> key, int value) = delete;
    template <OtherKindThan<float> V>
    void SetFloat(SavedKey<V> key, float value) = delete;
    template <OtherKindThan<std::string> V>
    void SetString(SavedKey<V> key, std::string_view value) = delete;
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
    // The end of a frame, and the platform's timer: Writer::Frame commits what is due.
    void Tick();

    // True while changes cannot be saved: the last commit failed, or no file can be used.
    // The window shows a notice while it holds; a headless run ends with its own exit code.
    bool SavesFailing() const;
    // The number of keys whose latest change is not saved because its commit failed.
    std::size_t UnsavedChanges() const;
    // The commits the writer has tried so far, failed ones included.
    std::uint64_t CommitsTried() const;
    // Waits at most `limit` until the writer has tried `count` commits in all, without asking
    // it for one; false when the time ran out.
    bool WaitForCommitsTried(std::uint64_t count, std::chrono::milliseconds limit);

private:
    explicit SaveStore(std::unique_ptr<KeyMap> keys);

    std::unique_ptr<KeyMap> keys_;
    std::unique_ptr<StoreWriter> writer_;
};
