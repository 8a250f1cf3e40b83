// [SECTION] index
// - Files: names and moves of a file set aside
// - Opening: a file, in memory; salvage, setting aside and a later open
// - Reads and writes in memory: Get, Set, Queue
// - Durability: Flush, Together, WaitDurable
// - The writer thread: WriterLoop, Save, Keep, Reopen, retries
#include "engine/store/SaveStore.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/log/Log.h"

namespace fs = std::filesystem;

namespace {

using Fault = StoreDatabase::Fault;

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// "<file>.broken-20250101-120000", with a count added should that name be taken already, so
// that a second broken file in the same second never takes the place of the first.
fs::path AsideName(const fs::path& file, std::time_t now) {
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
    return OpenFile(file, Settings{});
}

std::unique_ptr<SaveStore> SaveStore::OpenFile(const fs::path& file, Settings settings) {
    std::unique_ptr<SaveStore> store(new SaveStore(file, file.string(), std::move(settings)));
    StoreDatabase::Problem problem;
    auto database = StoreDatabase::Open(file, store->DatabaseOptions(), problem);
    if (database && store->Load(*database, problem)) {
        store->Start(std::move(database));
        return store;
    }
    database.reset();
    store->values_.clear();
    switch (problem.fault) {
        case Fault::Damaged:
            store->Salvage(problem);
            break;
        case Fault::Foreign:
            store->SetAside(problem);
            break;
        default:
            store->OpenLater(problem);
            break;
    }
    return store;
}

std::unique_ptr<SaveStore> SaveStore::OpenInMemory() { return OpenInMemory(Settings{}); }

std::unique_ptr<SaveStore> SaveStore::OpenInMemory(Settings settings) {
    std::unique_ptr<SaveStore> store(new SaveStore({}, "in memory", std::move(settings)));
    store->Start(StoreDatabase::OpenInMemory());
    return store;
}

void SaveStore::Salvage(const StoreDatabase::Problem& problem) {
    const auto salvaged =
        StoreDatabase::Salvage(file_, DatabaseOptions(), [this](std::string key, SavedValue value) {
            values_.insert_or_assign(std::move(key), Entry{std::move(value)});
        });
    const std::string lost = salvaged.known < 0
                                 ? "an unknown number"
                                 : std::to_string(std::max(0, salvaged.known - salvaged.recovered));
    const fs::path aside = AsideName(file_, settings_.clock());
    std::string moveFailure;
    if (!MoveAside(file_, aside, moveFailure)) {
        Log::Error(
            "Saved-state store {} is damaged ({}); could not move it aside ({}); recovered {} "
            "keys into memory and lost {}; nothing of this session can be saved",
            name_, problem.text, moveFailure, salvaged.recovered, lost);
        StartWithoutFile(false, false);
        return;
    }
    Log::Error(
        "Saved-state store {} is damaged ({}); moved it to {}; recovered {} keys into a fresh "
        "store and lost {}",
        name_, problem.text, aside.string(), salvaged.recovered, lost);
    QueueAll();
    StoreDatabase::Problem freshProblem;
    auto database = StoreDatabase::Open(file_, DatabaseOptions(), freshProblem);
    if (!database) {
        Log::Error(
            "Saved-state store {} could not be made afresh ({}); trying again at the next save",
            name_, freshProblem.text);
        StartWithoutFile(true, true);
        return;
    }
    Start(std::move(database));
    Flush();
}

void SaveStore::SetAside(const StoreDatabase::Problem& problem) {
    const fs::path aside = AsideName(file_, settings_.clock());
    std::string moveFailure;
    if (!MoveAside(file_, aside, moveFailure)) {
        Log::Error(
            "Saved-state store {} could not be read ({}); could not move it aside ({}); "
            "nothing of this session can be saved",
            name_, problem.text, moveFailure);
        StartWithoutFile(false, false);
        return;
    }
    StoreDatabase::Problem freshProblem;
    auto database = StoreDatabase::Open(file_, DatabaseOptions(), freshProblem);
    if (!database) {
        Log::Error(
            "Saved-state store {} could not be read ({}); moved it to {}; no new file could be "
            "made ({}); trying again at the next save",
            name_, problem.text, aside.string(), freshProblem.text);
        StartWithoutFile(true, true);
        return;
    }
    Log::Error(
        "Saved-state store {} could not be read ({}); moved it to {}; starting a fresh store",
        name_, problem.text, aside.string());
    Start(std::move(database));
}

void SaveStore::OpenLater(const StoreDatabase::Problem& problem) {
    if (!Exists(file_)) {
        Log::Error(
            "Saved-state store {} could not be created ({}); playing from memory and trying "
            "again at the next save",
            name_, problem.text);
        StartWithoutFile(true, true);
        return;
    }
    StoreDatabase::Problem readProblem;
    auto reader = StoreDatabase::OpenReadOnly(file_, DatabaseOptions(), readProblem);
    if (reader && Load(*reader, readProblem)) {
        Log::Error(
            "Saved-state store {} cannot be written ({}); playing on from its saved state in "
            "memory and trying again at the next save",
            name_, problem.text);
        StartWithoutFile(true, false);
        return;
    }
    reader.reset();
    values_.clear();
    if (readProblem.fault == Fault::Damaged) {
        Salvage(readProblem);
        return;
    }
    Log::Error(
        "Saved-state store {} cannot be read ({}); it is left as it is, this session plays from "
        "memory without saving, and its saved state is back at the next start once the file "
        "can be read",
        name_, problem.text);
    StartWithoutFile(false, false);
}

SaveStore::SaveStore(fs::path file, std::string name, Settings settings)
    : file_(std::move(file)), name_(std::move(name)), settings_(std::move(settings)) {}

SaveStore::~SaveStore() {
    if (!writer_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
}

StoreDatabase::Options SaveStore::DatabaseOptions() const {
    return {settings_.busyTimeout, settings_.vfs};
}

void SaveStore::Start(std::unique_ptr<StoreDatabase> database) {
    database_ = std::move(database);
    Publish();
    writer_ = std::thread(&SaveStore::WriterLoop, this);
}

void SaveStore::StartWithoutFile(bool retry, bool fileWasAbsent) {
    retryFile_ = retry;
    fileWasAbsent_ = fileWasAbsent;
    // The opening line has told of the failure; the next line is the one of saving again.
    failureLogged_ = true;
    retryDelay_ = settings_.firstRetry;
    retryAt_ = Clock::now() + retryDelay_;
    Start(nullptr);
}

bool SaveStore::Load(StoreDatabase& database, StoreDatabase::Problem& problem) {
    return database.ReadAll(
        [this](std::string key, SavedValue value) {
            values_.insert_or_assign(std::move(key), Entry{std::move(value)});
        },
        problem);
}

void SaveStore::QueueAll() {
    for (auto& keyed : values_) Queue(keyed);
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
        pendingKeyCount_ = values_.size();
    }
    // Only the first change of a batch wakes the writer; the rest ride along.
    if (startsBatch) wake_.notify_one();
    if (settings_.commitEachWrite && together_ == 0) WaitDurable();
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
    if (store_.settings_.commitEachWrite && store_.together_ == 0) store_.WaitDurable();
}

void SaveStore::WaitDurable() {
    std::unique_lock lock(mutex_);
    // A failing store has writes of earlier batches still to save: it tries once more.
    const std::uint64_t last = pendingCount_ > 0 || SavesFailing() ? batch_ : batch_ - 1;
    if (settledBatch_ >= last) return;
    flushRequested_ = true;
    wake_.notify_one();
    settled_.wait(lock, [&] { return settledBatch_ >= last; });
}

std::uint64_t SaveStore::CommitsTried() const {
    std::lock_guard lock(mutex_);
    return commitsTried_;
}

bool SaveStore::WaitForCommitsTried(std::uint64_t count, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return settled_.wait_for(lock, limit, [&] { return commitsTried_ >= count; });
}

void SaveStore::WriterLoop() {
    // The batch being committed: swapped with the pending one, so that both keep their buffers.
    std::vector<SavedWrite> batch;
    std::unique_lock lock(mutex_);
    const auto asked = [this] { return pendingCount_ > 0 || flushRequested_ || stopping_; };
    for (;;) {
        // A failing file is tried again when its wait is over, even if nothing new comes.
        const bool retrying = SavesFailing() && (database_ || retryFile_);
        if (retrying)
            wake_.wait_until(lock, retryAt_, asked);
        else
            wake_.wait(lock, asked);
        if (!flushRequested_ && !stopping_)
            wake_.wait_for(lock, settings_.commitDelay,
                           [this] { return flushRequested_ || stopping_; });
        wake_.wait(lock, [this] { return together_ == 0 || stopping_; });
        flushRequested_ = false;
        const bool last = stopping_;
        const std::size_t count = std::exchange(pendingCount_, 0);
        const std::size_t keyCount = pendingKeyCount_;
        std::swap(batch, pending_);
        const std::uint64_t taken = batch_++;
        lock.unlock();
        Save(std::span<const SavedWrite>(batch.data(), count), keyCount);
        lock.lock();
        settledBatch_ = taken;
        settled_.notify_all();
        if (last) break;
    }
    lock.unlock();
    database_.reset();
}

void SaveStore::Save(std::span<const SavedWrite> batch, std::size_t keyCount) {
    // While saving goes well the batch is committed as it is; once a commit has failed, its
    // writes and every later one are kept together until one commit takes them all.
    const bool direct = database_ && unsavedWrites_.empty();
    if (!direct) Keep(batch);
    if (!database_ && retryFile_) Reopen();
    const std::span<const SavedWrite> writes = direct ? batch : unsavedWrites_;
    if (!database_ || writes.empty()) {
        Publish();
        return;
    }
    StoreDatabase::Problem problem;
    const bool saved = database_->Commit(writes, keyCount, problem);
    {
        std::lock_guard lock(mutex_);
        ++commitsTried_;
    }
    if (saved) {
        if (failureLogged_) Log::Info("Saved-state store {} is saving again", name_);
        failureLogged_ = false;
        unsavedWrites_.clear();
        unsavedSlots_.clear();
        retryDelay_ = std::chrono::milliseconds(0);
        database_->CheckpointIfDue();
        Publish();
        return;
    }
    if (direct) Keep(batch);
    if (problem.fault == Fault::Damaged) {
        // Never write into a file that has proved damaged: the next start salvages it.
        Log::Error(
            "Saved-state store {} proved damaged while saving ({}); nothing more is written "
            "into it, and it is salvaged at the next start",
            name_, problem.text);
        failureLogged_ = true;
        database_.reset();
        retryFile_ = false;
    } else {
        if (!failureLogged_)
            Log::Error(
                "Saved-state store {} could not save {} changes ({}); keeping them for the next "
                "try",
                name_, unsavedWrites_.size(), problem.text);
        failureLogged_ = true;
        ScheduleRetry();
    }
    Publish();
}

void SaveStore::Keep(std::span<const SavedWrite> writes) {
    for (const SavedWrite& write : writes) {
        const auto [slot, added] = unsavedSlots_.try_emplace(write.key, unsavedWrites_.size());
        if (added)
            unsavedWrites_.push_back(write);
        else
            unsavedWrites_[slot->second].value = write.value;
    }
}

void SaveStore::Reopen() {
    StoreDatabase::Problem problem;
    auto database = StoreDatabase::Open(file_, DatabaseOptions(), problem);
    if (!database) {
        ScheduleRetry();
        return;
    }
    if (fileWasAbsent_ && !database->Empty()) {
        Log::Error(
            "Saved-state store {} has appeared with saved keys of its own; the changes of this "
            "session are not written over them",
            name_);
        retryFile_ = false;
        return;
    }
    database_ = std::move(database);
}

void SaveStore::ScheduleRetry() {
    retryDelay_ = std::clamp(retryDelay_ * 2, settings_.firstRetry, settings_.lastRetry);
    retryAt_ = Clock::now() + retryDelay_;
}

void SaveStore::Publish() {
    unsaved_.store(unsavedWrites_.size(), std::memory_order_release);
    failing_.store(!database_ || !unsavedWrites_.empty(), std::memory_order_release);
}
