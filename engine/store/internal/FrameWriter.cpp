#include "engine/store/internal/FrameWriter.h"

#include <utility>

FrameWriter::FrameWriter(std::filesystem::path file, std::string name, SaveStore::Settings settings,
                         Start start)
    : StoreWriter(std::move(file), std::move(name), std::move(settings), std::move(start)) {}

FrameWriter::~FrameWriter() {
    WaitDurable();
    std::lock_guard lock(mutex_);
    database_.reset();
}

void FrameWriter::Flush() {
    std::unique_lock lock(mutex_);
    flushRequested_ = true;
    if (together_ == 0) CommitPending(lock);
}

void FrameWriter::WaitDurable() {
    std::unique_lock lock(mutex_);
    if (pendingCount_ > 0 || SavesFailing()) CommitPending(lock);
}

bool FrameWriter::WaitForCommitsTried(std::uint64_t count, std::chrono::milliseconds) {
    std::lock_guard lock(mutex_);
    return commitsTried_ >= count;
}

void FrameWriter::Tick() {
    std::unique_lock lock(mutex_);
    if (together_ > 0) return;
    // The clock is read only when something waits for its time: on most frames nothing does,
    // and in a browser each read is a call out of the program.
    if (!flushRequested_ && pendingCount_ == 0 && !Retrying()) return;
    const Clock::time_point now = settings_.now();
    const bool due = flushRequested_ ||
                     (pendingCount_ > 0 && now - batchStarted_ >= settings_.commitDelay) ||
                     (Retrying() && now >= retryAt_);
    if (due) CommitPending(lock);
}
