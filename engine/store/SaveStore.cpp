#include "engine/store/SaveStore.h"

#include <chrono>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/log/Log.h"

namespace fs = std::filesystem;

namespace {

// Unflushed writes wait this long for company before the writer commits them: the disk stays
// quiet, and the commit still lands well inside the promised second.
constexpr auto COMMIT_DELAY = std::chrono::milliseconds(250);

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// "<file>.broken-20250101-120000", with a count added should that name be taken already.
fs::path AsideName(const fs::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + ".broken-" + stamp;
    fs::path aside = base;
    for (int n = 2; Exists(aside); ++n) aside = base + "-" + std::to_string(n);
    return aside;
}

// Moves the file aside with the log files beside it: a log holds the latest part of its
// database, so the copy moved aside stays whole (and the fresh store would only delete it).
bool MoveAside(const fs::path& file, const fs::path& aside, std::string& failure) {
    std::error_code error;
    fs::rename(file, aside, error);
    if (error) {
        failure = error.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path companion = file.string() + suffix;
        if (Exists(companion)) fs::rename(companion, aside.string() + suffix, error);
    }
    return true;
}

}  // namespace

std::unique_ptr<SaveStore> SaveStore::OpenFile(const fs::path& file) {
    std::string failure;
    std::unique_ptr<SaveStore> store(new SaveStore(file.string()));
    auto database = StoreDatabase::Open(file, failure);
    if (database && store->Load(*database, failure)) {
        store->Start(std::move(database));
        return store;
    }
    database.reset();
    return OpenFresh(file, failure);
}

std::unique_ptr<SaveStore> SaveStore::OpenInMemory() {
    std::unique_ptr<SaveStore> store(new SaveStore("in memory"));
    store->Start(StoreDatabase::OpenInMemory());
    return store;
}

std::unique_ptr<SaveStore> SaveStore::OpenFresh(const fs::path& file, const std::string& failure) {
    const std::string name = file.string();
    if (!Exists(file)) {
        Log::Error(
            "Saved-state store {} could not be created ({}); starting a fresh store in memory",
            name, failure);
        return OpenInMemory();
    }
    const fs::path aside = AsideName(file);
    std::string moveFailure;
    if (!MoveAside(file, aside, moveFailure)) {
        Log::Error(
            "Saved-state store {} could not be read ({}); could not move it aside ({}); "
            "starting a fresh store in memory",
            name, failure, moveFailure);
        return OpenInMemory();
    }
    std::string freshFailure;
    auto database = StoreDatabase::Open(file, freshFailure);
    if (!database) {
        Log::Error(
            "Saved-state store {} could not be read ({}); moved it to {}; starting a fresh "
            "store in memory, as no new file could be made ({})",
            name, failure, aside.string(), freshFailure);
        return OpenInMemory();
    }
    Log::Error(
        "Saved-state store {} could not be read ({}); moved it to {}; starting a fresh store", name,
        failure, aside.string());
    std::unique_ptr<SaveStore> store(new SaveStore(name));
    store->Start(std::move(database));
    return store;
}

SaveStore::SaveStore(std::string name) : name_(std::move(name)) {}

SaveStore::~SaveStore() {
    if (!writer_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
}

void SaveStore::Start(std::unique_ptr<StoreDatabase> database) {
    database_ = std::move(database);
    writer_ = std::thread(&SaveStore::WriterLoop, this);
}

bool SaveStore::Load(StoreDatabase& database, std::string& failure) {
    return database.ReadAll(
        [this](std::string key, SavedValue value) {
            values_.insert_or_assign(std::move(key), Entry{std::move(value)});
        },
        failure);
}

template <typename T>
const T* SaveStore::Find(std::string_view key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : std::get_if<T>(&found->second.value);
}

bool SaveStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int SaveStore::GetInt(std::string_view key, int defaultValue) const {
    const auto* value = Find<std::int32_t>(key);
    return value ? *value : defaultValue;
}

float SaveStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string SaveStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

void SaveStore::SetInt(std::string_view key, int value) {
    auto& keyed = EntryFor(key);
    keyed.second.value.emplace<std::int32_t>(value);
    Queue(keyed);
}

void SaveStore::SetFloat(std::string_view key, float value) {
    auto& keyed = EntryFor(key);
    keyed.second.value.emplace<float>(value);
    Queue(keyed);
}

void SaveStore::SetString(std::string_view key, std::string_view value) {
    auto& keyed = EntryFor(key);
    if (auto* text = std::get_if<std::string>(&keyed.second.value))
        text->assign(value);
    else
        keyed.second.value.emplace<std::string>(value);
    Queue(keyed);
}

SaveStore::Values::value_type& SaveStore::EntryFor(std::string_view key) {
    auto found = values_.find(key);
    if (found == values_.end()) found = values_.emplace(std::string(key), Entry{}).first;
    return *found;
}

void SaveStore::Queue(Values::value_type& keyed) {
    auto& [key, entry] = keyed;
    bool startsBatch = false;
    {
        std::lock_guard lock(mutex_);
        // A key already changed in this batch has its slot overwritten: a batch holds each
        // key once, however often it is set.
        if (entry.batch != batch_) {
            entry.batch = batch_;
            entry.slot = pendingCount_++;
            startsBatch = entry.slot == 0;
            if (entry.slot == pending_.size()) pending_.emplace_back();
            pending_[entry.slot].key = &key;
        }
        // Same kind as the slot held before: the text is copied into the buffer it had.
        pending_[entry.slot].value = entry.value;
    }
    // Only the first change of a batch wakes the writer; the rest ride along.
    if (startsBatch) wake_.notify_one();
}

void SaveStore::Flush() {
    {
        std::lock_guard lock(mutex_);
        flushRequested_ = true;
    }
    wake_.notify_one();
}

SaveStore::Together::Together(SaveStore& store) : store_(store) {
    std::lock_guard lock(store_.mutex_);
    ++store_.together_;
}

SaveStore::Together::~Together() {
    {
        std::lock_guard lock(store_.mutex_);
        --store_.together_;
    }
    store_.wake_.notify_one();
}

void SaveStore::WaitDurable() {
    std::unique_lock lock(mutex_);
    const std::uint64_t last = pendingCount_ > 0 ? batch_ : batch_ - 1;
    if (settledBatch_ >= last) return;
    flushRequested_ = true;
    wake_.notify_one();
    settled_.wait(lock, [&] { return settledBatch_ >= last; });
}

void SaveStore::WriterLoop() {
    // The batch being committed: swapped with the pending one, so that both keep their buffers.
    std::vector<SavedWrite> batch;
    // Changes whose commit failed, tried again with the next batch.
    std::vector<SavedWrite> unsaved;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pendingCount_ > 0 || flushRequested_ || stopping_; });
        wake_.wait_for(lock, COMMIT_DELAY, [this] { return flushRequested_ || stopping_; });
        wake_.wait(lock, [this] { return together_ == 0 || stopping_; });
        flushRequested_ = false;
        const bool last = stopping_;
        const std::size_t count = std::exchange(pendingCount_, 0);
        std::swap(batch, pending_);
        const std::uint64_t taken = batch_++;
        lock.unlock();
        Save(std::span<const SavedWrite>(batch.data(), count), unsaved);
        lock.lock();
        settledBatch_ = taken;
        settled_.notify_all();
        if (last) break;
    }
    lock.unlock();
    database_.reset();
}

void SaveStore::Save(std::span<const SavedWrite> batch, std::vector<SavedWrite>& unsaved) {
    const bool failing = !unsaved.empty();
    std::span<const SavedWrite> writes = batch;
    if (failing) {
        unsaved.insert(unsaved.end(), batch.begin(), batch.end());
        writes = unsaved;
    }
    if (writes.empty()) return;
    std::string failure;
    if (database_->Commit(writes, failure)) {
        if (failing) Log::Info("Saved-state store {} is saving again", name_);
        unsaved.clear();
        database_->CheckpointIfDue();
        return;
    }
    if (failing) return;
    Log::Error("Saved-state store {} could not save {} changes ({}); keeping them for the next try",
               name_, batch.size(), failure);
    unsaved.assign(batch.begin(), batch.end());
}
