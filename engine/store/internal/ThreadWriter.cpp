/*
 * Runs the commits on one background thread, which sleeps until a batch, a flush, a stop or a due
 * retry wakes it. Callers change the shared state under the mutex and then signal; the thread
 * reports back through the settled batch number.
 */
#include "engine/store/internal/ThreadWriter.h"

#include <utility>

ThreadWriter::ThreadWriter(std::filesystem::path file, std::string name,
                           SaveStore::Settings settings, Start start)
    : StoreWriter(std::move(file), std::move(name), std::move(settings), std::move(start)),
      thread_(&ThreadWriter::Loop, this) {}

ThreadWriter::~ThreadWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void ThreadWriter::Flush() {
    {
        std::lock_guard lock(mutex_);
        flushRequested_ = true;
    }
    wake_.notify_one();
}

// Returns once the batch is settled, which a failed commit also brings about. With batch 5 being
// filled, it waits for 5 if that holds writes, or else for 4 unless saves are failing.
void ThreadWriter::WaitDurable() {
    std::unique_lock lock(mutex_);
    const std::uint64_t last = LastBatchToSettle();
    if (settledBatch_ >= last) return;
    flushRequested_ = true;
    wake_.notify_one();
    settled_.wait(lock, [&] { return settledBatch_ >= last; });
}

bool ThreadWriter::WaitForCommitsTried(std::uint64_t count, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return settled_.wait_for(lock, limit, [&] { return commitsTried_ >= count; });
}

void ThreadWriter::Loop() {
    std::unique_lock lock(mutex_);
    const auto asked = [this] { return pendingCount_ > 0 || flushRequested_ || stopping_; };
    for (;;) {
        // A failing file is tried again when its wait is over, even if nothing new comes.
        if (Retrying())
            wake_.wait_until(lock, retryAt_, asked);
        else
            wake_.wait(lock, asked);
        if (!flushRequested_ && !stopping_)
            wake_.wait_for(lock, settings_.commitDelay,
                           [this] { return flushRequested_ || stopping_; });
        wake_.wait(lock, [this] { return together_ == 0 || stopping_; });
        // Read before the commit lets the lock go: a stop arriving during the commit gets one more
        // round, which takes writes queued meanwhile.
        const bool last = stopping_;
        const std::uint64_t taken = batch_;
        CommitPending(lock);
        // The hook after a commit may report later: the next batch waits for it.
        settled_.wait(lock, [&] { return settledBatch_ >= taken; });
        if (last) break;
    }
    lock.unlock();
    // Closed here, on the thread that used it, before the destructor's join returns.
    database_.reset();
}
