#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/log/Log.h"
#include "engine/store/SaveStore.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

constexpr int KEYS_PER_GROUP = 50;

std::string Key(const char* group, int round, int i) {
    return std::string(group) + "-" + std::to_string(round) + "-" + std::to_string(i);
}

// The child's part, without gtest: keys made durable three ways, each reported through the
// pipe, then a burst of writes, flushes, commits and checkpoints until it is killed.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& file, int round, int report) {
    Log::SetConsole(false);
    auto store = SaveStore::OpenFile(file);
    for (int i = 0; i < KEYS_PER_GROUP; ++i)
        store->SetInt(Key("waited", round, i), round * 1000 + i);
    store->Flush();
    store->WaitDurable();
    if (write(report, "W", 1) != 1) _exit(2);
    for (int i = 0; i < KEYS_PER_GROUP; ++i) store->SetInt(Key("flushed", round, i), i);
    store->Flush();
    for (int i = 0; i < KEYS_PER_GROUP; ++i) store->SetString(Key("unflushed", round, i), "On");
    std::this_thread::sleep_for(1500ms);
    if (write(report, "T", 1) != 1) _exit(2);
    const std::string bulk(3000, 'b');
    for (int n = 0;; ++n) {
        store->SetString("burst-" + std::to_string(n % 97), bulk);
        store->SetInt("counter", n);
        if (n % 16 == 0) store->Flush();
    }
}

// When a round's child is killed: right after its first report, while it is still writing
// the later groups, or after its second, somewhere in the burst.
struct Round {
    char killAfterReport;
    std::chrono::milliseconds delay;
};

// Each round kills the writing child at another moment, on the same file, and checks every
// round so far.
TEST(SaveStoreCrash, KilledMidWritesKeepsEveryWriteMadeDurableBeforeIt) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the writing child is a forked process, and a browser forks none";
#endif
    TempFolder folder;
    const std::filesystem::path file = folder / "save.db";
    const Round rounds[] = {{'W', 0ms}, {'T', 0ms},  {'W', 2ms},
                            {'T', 3ms}, {'T', 15ms}, {'T', 60ms}};
    for (int round = 0; round < static_cast<int>(std::size(rounds)); ++round) {
        SCOPED_TRACE(round);
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(channel[0]);
            WriteUntilKilled(file, round, channel[1]);
        }
        close(channel[1]);
        for (char report = 0; report != rounds[round].killAfterReport;)
            ASSERT_EQ(read(channel[0], &report, 1), 1) << "the child died before its report";
        close(channel[0]);
        std::this_thread::sleep_for(rounds[round].delay);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        Log::Capture capture;
        auto store = SaveStore::OpenFile(file);
        EXPECT_TRUE(capture.lines().empty()) << capture.lines()[0].text;
        for (int earlier = 0; earlier <= round; ++earlier) {
            const bool allGroups = rounds[earlier].killAfterReport == 'T';
            for (int i = 0; i < KEYS_PER_GROUP; ++i) {
                ASSERT_EQ(store->GetInt(Key("waited", earlier, i), -1), earlier * 1000 + i);
                if (!allGroups) continue;
                ASSERT_EQ(store->GetInt(Key("flushed", earlier, i), -1), i);
                ASSERT_EQ(store->GetString(Key("unflushed", earlier, i)), "On");
            }
        }
        EXPECT_GE(store->GetInt("counter", 0), 0);
    }
}

}  // namespace
