// The store's writer on a thread of its own: a commit or a checkpoint would stall a frame for
// up to 15 ms, so on a platform with threads none runs on the frame thread.
#pragma once

#include <condition_variable>
#include <thread>

#include "engine/store/internal/StoreWriter.h"

class ThreadWriter : public StoreWriter {
public:
    ThreadWriter(std::filesystem::path file, std::string name, SaveStore::Settings settings,
                 Start start);
    // Commits what is left, then stops the thread.
    ~ThreadWriter() override;

    void Flush() override;
    void WaitDurable() override;
    bool WaitForCommitsTried(std::uint64_t count, std::chrono::milliseconds limit) override;

private:
    void Wake() override { wake_.notify_one(); }
    void Loop();

    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};
