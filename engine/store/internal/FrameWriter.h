// The store's writer for a platform without threads (the browser): the frame's end and a
// timer call Tick, which commits an unflushed batch once it has waited the commit delay and
// tries a failing file again when its wait is over; Flush, a pause and shutdown commit at
// once. A commit is durable once the hook after it has reported.
#pragma once

#include "engine/store/internal/StoreWriter.h"

class FrameWriter : public StoreWriter {
public:
    FrameWriter(std::filesystem::path file, std::string name, SaveStore::Settings settings,
                Start start);
    // Commits what is left.
    ~FrameWriter() override;

    void Flush() override;
    // Commits at once; with a hook that reports later, the writes are durable once it has.
    void WaitDurable() override;
    // Nothing commits meanwhile on this platform: tells whether the count is reached.
    bool WaitForCommitsTried(std::uint64_t count, std::chrono::milliseconds limit) override;
    void Tick() override;

private:
    void BatchStarted() override { batchStarted_ = settings_.now(); }

    // When the batch being filled got its first change.
    Clock::time_point batchStarted_;
};
