#include "engine/store/internal/StoreWriter.h"

#include <algorithm>
#include <utility>

#include "engine/log/Log.h"
#include "engine/store/internal/FrameWriter.h"
#include "engine/store/internal/ThreadWriter.h"

using Fault = StoreDatabase::Fault;

std::unique_ptr<StoreWriter> StoreWriter::Make(std::filesystem::path file, std::string name,
                                               SaveStore::Settings settings, Start start) {
    if (settings.writer == SaveStore::Writer::Frame)
        return std::make_unique<FrameWriter>(std::move(file), std::move(name), std::move(settings),
                                             std::move(start));
    return std::make_unique<ThreadWriter>(std::move(file), std::move(name), std::move(settings),
                                          std::move(start));
}

StoreWriter::StoreWriter(std::filesystem::path file, std::string name, SaveStore::Settings settings,
                         Start start)
    : settings_(std::move(settings)),
      database_(std::move(start.database)),
      file_(std::move(file)),
      name_(std::move(name)),
      retryFile_(start.retryFile),
      fileWasAbsent_(start.fileWasAbsent) {
    if (!database_) {
        // The opening line has told of the failure; the next line is the one of saving again.
        failureLogged_ = true;
        retryDelay_ = settings_.firstRetry;
        retryAt_ = settings_.now() + retryDelay_;
    }
    Publish();
}

void StoreWriter::Queue(KeyMap::Keyed& keyed, std::size_t keyCount) {
    auto& [key, entry] = keyed;
    std::unique_lock lock(mutex_);
    // A key already changed in this batch has its slot overwritten: a batch holds each key
    // once, however often it is set.
    if (entry.batch != batch_) {
        entry.batch = batch_;
        entry.slot = pendingCount_++;
        if (entry.slot == pending_.size()) pending_.emplace_back();
        pending_[entry.slot].key = &key;
        // Only the first change of a batch wakes the committing side; the rest ride along.
        if (entry.slot == 0) BatchStarted();
    }
    // Same kind as the slot held before: the text is copied into the buffer it had.
    pending_[entry.slot].value = entry.value;
    pendingKeyCount_ = keyCount;
    lock.unlock();
    CommitIfEachWrite();
}

void StoreWriter::BeginTogether() {
    std::lock_guard lock(mutex_);
    ++together_;
}

void StoreWriter::EndTogether() {
    {
        std::lock_guard lock(mutex_);
        --together_;
        Wake();
    }
    CommitIfEachWrite();
}

void StoreWriter::CommitIfEachWrite() {
    if (!settings_.commitEachWrite) return;
    {
        std::lock_guard lock(mutex_);
        if (together_ > 0) return;
    }
    WaitDurable();
}

std::uint64_t StoreWriter::CommitsTried() const {
    std::lock_guard lock(mutex_);
    return commitsTried_;
}

std::uint64_t StoreWriter::LastBatchToSettle() const {
    // A failing store has writes of earlier batches still to save: it tries once more.
    return pendingCount_ > 0 || SavesFailing() ? batch_ : batch_ - 1;
}

void StoreWriter::CommitPending(std::unique_lock<std::mutex>& lock) {
    flushRequested_ = false;
    const std::size_t count = std::exchange(pendingCount_, 0);
    const std::size_t keyCount = pendingKeyCount_;
    std::swap(committing_, pending_);
    const std::uint64_t taken = batch_++;
    lock.unlock();
    const std::span<const SavedWrite> batch(committing_.data(), count);
    // The hook may report later, when the next batch is already on its way: it keeps its own
    // copy of every write the commit took (a retry's too), to keep them for the next try
    // should the sync fail.
    std::vector<SavedWrite> writes;
    if (!Save(batch, keyCount, writes)) {
        lock.lock();
        settledBatch_ = taken;
        settled_.notify_all();
        return;
    }
    // A sync that reports after the store has gone finds nothing left to settle.
    settings_.afterCommit(
        [this, alive = std::weak_ptr<void>(alive_), taken, writes = std::move(writes)](bool ok) {
            if (alive.lock()) Synced(taken, writes, ok);
        });
    lock.lock();
}

void StoreWriter::Synced(std::uint64_t taken, const std::vector<SavedWrite>& writes, bool ok) {
    syncFailing_ = !ok;
    if (!ok) {
        Keep(writes);
        if (!failureLogged_)
            Log::Error(
                "Saved-state store {} could not make {} changes durable; keeping them for the "
                "next try",
                name_, writes.size());
        failureLogged_ = true;
        ScheduleRetry();
    }
    Publish();
    std::lock_guard lock(mutex_);
    settledBatch_ = std::max(settledBatch_, taken);
    settled_.notify_all();
}

bool StoreWriter::Save(std::span<const SavedWrite> batch, std::size_t keyCount,
                       std::vector<SavedWrite>& committed) {
    // While saving goes well the batch is committed as it is; once a commit has failed, its
    // writes and every later one are kept together until one commit takes them all.
    const bool direct = database_ && unsavedWrites_.empty();
    if (!direct) Keep(batch);
    if (!database_ && retryFile_) Reopen();
    const std::span<const SavedWrite> writes = direct ? batch : unsavedWrites_;
    if (!database_ || writes.empty()) {
        Publish();
        return false;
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
        committed.assign(writes.begin(), writes.end());
        unsavedWrites_.clear();
        unsavedSlots_.clear();
        retryDelay_ = std::chrono::milliseconds(0);
        database_->CheckpointIfDue();
        Publish();
        return true;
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
    return false;
}

void StoreWriter::Keep(std::span<const SavedWrite> writes) {
    for (const SavedWrite& write : writes) {
        const auto [slot, added] = unsavedSlots_.try_emplace(write.key, unsavedWrites_.size());
        if (added)
            unsavedWrites_.push_back(write);
        else
            unsavedWrites_[slot->second].value = write.value;
    }
}

void StoreWriter::Reopen() {
    StoreDatabase::Problem problem;
    auto database = StoreDatabase::Open(file_, {settings_.busyTimeout, settings_.vfs}, problem);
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

void StoreWriter::ScheduleRetry() {
    retryDelay_ = std::clamp(retryDelay_ * 2, settings_.firstRetry, settings_.lastRetry);
    std::lock_guard lock(mutex_);
    retryAt_ = settings_.now() + retryDelay_;
}

void StoreWriter::Publish() {
    unsaved_.store(unsavedWrites_.size(), std::memory_order_release);
    failing_.store(!database_ || !unsavedWrites_.empty() || syncFailing_,
                   std::memory_order_release);
}
