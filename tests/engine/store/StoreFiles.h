// Test helpers for store files: a farm's worth of saved keys written and checked, a key read
// straight from the file or changed in it, and a check run as a player without root's rights.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>

#include "engine/store/SaveStore.h"

namespace StoreFiles {

inline constexpr int KEY_COUNT = 300;

// The store's two writers, for the tests that prove their promises for each; a browser
// starts no threads, so there only the frame's writer runs.
#ifdef __EMSCRIPTEN__
inline constexpr SaveStore::Writer WRITERS[] = {SaveStore::Writer::Frame};
#else
inline constexpr SaveStore::Writer WRITERS[] = {SaveStore::Writer::Thread,
                                                SaveStore::Writer::Frame};
#endif
inline std::string WriterName(SaveStore::Writer writer) {
    return writer == SaveStore::Writer::Thread ? "Thread" : "Frame";
}

inline std::string Key(int i) { return "area" + std::to_string(i); }

// A key's value as saved by WriteKeys: every third an integer, a float or a text of 100 bytes
// (so that the keys fill a dozen pages).
inline void SetKey(SaveStore& store, int i) {
    switch (i % 3) {
        case 0:
            store.SetInt(Key(i), 1000 + i);
            break;
        case 1:
            store.SetFloat(Key(i), 0.5f * static_cast<float>(i));
            break;
        default:
            store.SetString(Key(i), std::string(100, static_cast<char>('a' + i % 26)));
            break;
    }
}

inline bool HoldsKey(const SaveStore& store, int i) {
    switch (i % 3) {
        case 0:
            return store.GetInt(Key(i), -1) == 1000 + i;
        case 1:
            return store.GetFloat(Key(i), -1.0f) == 0.5f * static_cast<float>(i);
        default:
            return store.GetString(Key(i)) == std::string(100, static_cast<char>('a' + i % 26));
    }
}

// Makes a store of KEY_COUNT keys and closes it, its log folded into the file.
inline void WriteKeys(const std::filesystem::path& file) {
    auto store = SaveStore::OpenFile(file);
    for (int i = 0; i < KEY_COUNT; ++i) SetKey(*store, i);
}

// How many of WriteKeys' keys the store holds, each with its right value.
inline int KeysHeld(const SaveStore& store) {
    int held = 0;
    for (int i = 0; i < KEY_COUNT; ++i) held += HoldsKey(store, i);
    return held;
}

// A key's integer as another connection reads it straight from the file.
inline std::optional<int> IntInFile(const std::filesystem::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM saved_state WHERE key = ?1 AND kind = 0", -1, &select,
                       nullptr);
    sqlite3_bind_blob(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<int> value;
    if (sqlite3_step(select) == SQLITE_ROW) value = sqlite3_column_int(select, 0);
    sqlite3_finalize(select);
    sqlite3_close(db);
    return value;
}

inline void Exec(sqlite3* db, const char* sql) {
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(db);
}

// Runs the statements on the file through a connection of its own, as another program would.
inline void EditFile(const std::filesystem::path& file,
                     std::initializer_list<const char*> statements) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    for (const char* sql : statements) Exec(db, sql);
    sqlite3_close(db);
}

// Root reads and writes any file whatever its mode, so as root the checks run in a child that
// has given up root for the "nobody" user; its failed expectations fail the test.
template <typename Checks>
void AsPlayer(Checks checks) {
    if (geteuid() != 0) {
        checks();
        return;
    }
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        checks();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the checks run as a player failed (status " << status << ")";
}

}  // namespace StoreFiles
