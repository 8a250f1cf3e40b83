/*
 * Joins a key map in memory with a writer that commits to the database. Reads are answered from
 * the map alone; a set changes the map entry first and then queues that entry with the writer, to
 * which flushing, waiting and failure reports are passed on. Opening a file runs recovery before
 * the writer is made, because the writer starts from what recovery returns.
 */
#include "engine/store/SaveStore.h"

#include <utility>

#include "engine/store/internal/KeyMap.h"
#include "engine/store/internal/StoreRecovery.h"
#include "engine/store/internal/StoreWriter.h"

namespace fs = std::filesystem;

std::unique_ptr<SaveStore> SaveStore::OpenFile(const fs::path& file) {
    return OpenFile(file, Settings{});
}

std::unique_ptr<SaveStore> SaveStore::OpenFile(const fs::path& file, Settings settings) {
    std::unique_ptr<SaveStore> store(new SaveStore(std::make_unique<KeyMap>()));
    // Recovery gets the store's own key map and must see the settings before they are moved into
    // the writer below.
    StoreRecovery::Opened opened =
        StoreRecovery(file, file.string(), settings, *store->keys_).Open();
    store->writer_ =
        StoreWriter::Make(file, file.string(), std::move(settings), std::move(opened.start));
    // A fresh file that is to hold what was recovered from a damaged one.
    if (opened.queueAll)
        store->keys_->ForEach(
            [&](KeyMap::Keyed& keyed) { store->writer_->Queue(keyed, store->keys_->size()); });
    if (opened.flush) store->Flush();
    return store;
}

std::unique_ptr<SaveStore> SaveStore::OpenInMemory() { return OpenInMemory(Settings{}); }

std::unique_ptr<SaveStore> SaveStore::OpenInMemory(Settings settings) {
    std::unique_ptr<SaveStore> store(new SaveStore(std::make_unique<KeyMap>()));
    // There is no file to recover here, so the map starts empty and the writer gets a new
    // in-memory database.
    store->writer_ =
        StoreWriter::Make({}, "in memory", std::move(settings), {StoreDatabase::OpenInMemory()});
    return store;
}

// Leaves the writer null; OpenFile and OpenInMemory must set it before handing the store out,
// since sets and flushes use it unchecked.
SaveStore::SaveStore(std::unique_ptr<KeyMap> keys) : keys_(std::move(keys)) {}

// The writer goes first: it commits what is left, and its batch points into the keys.
SaveStore::~SaveStore() { writer_.reset(); }

bool SaveStore::HasKey(std::string_view key) const { return keys_->Has(key); }

int SaveStore::GetInt(std::string_view key, int defaultValue) const {
    const auto* value = keys_->Find<std::int32_t>(key);
    return value ? *value : defaultValue;
}

float SaveStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto* value = keys_->Find<float>(key);
    return value ? *value : defaultValue;
}

std::string SaveStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* value = keys_->Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

void SaveStore::SetInt(std::string_view key, int value) {
    auto& keyed = keys_->EntryFor(key);
    // The value goes in before the entry is queued, because with commitEachWrite the commit
    // happens before the set returns.
    keyed.second.value.emplace<std::int32_t>(value);
    writer_->Queue(keyed, keys_->size());
}

void SaveStore::SetFloat(std::string_view key, float value) {
    auto& keyed = keys_->EntryFor(key);
    keyed.second.value.emplace<float>(value);
    writer_->Queue(keyed, keys_->size());
}

void SaveStore::SetString(std::string_view key, std::string_view value) {
    auto& keyed = keys_->EntryFor(key);
    // An entry that already holds text keeps its string and may reuse its buffer; one of another
    // kind is switched to text.
    if (auto* text = std::get_if<std::string>(&keyed.second.value))
        text->assign(value);
    else
        keyed.second.value.emplace<std::string>(value);
    writer_->Queue(keyed, keys_->size());
}

void SaveStore::Flush() { writer_->Flush(); }

// Holds a reference, so the store must outlive this object. The destructor closes the batch on
// every way out of the scope, an exception included.
SaveStore::Together::Together(SaveStore& store) : store_(store) { store_.writer_->BeginTogether(); }

SaveStore::Together::~Together() { store_.writer_->EndTogether(); }

void SaveStore::WaitDurable() { writer_->WaitDurable(); }

void SaveStore::Tick() { writer_->Tick(); }

bool SaveStore::SavesFailing() const { return writer_->SavesFailing(); }

std::size_t SaveStore::UnsavedChanges() const { return writer_->UnsavedChanges(); }

std::uint64_t SaveStore::CommitsTried() const { return writer_->CommitsTried(); }

bool SaveStore::WaitForCommitsTried(std::uint64_t count, std::chrono::milliseconds limit) {
    return writer_->WaitForCommitsTried(count, limit);
}
