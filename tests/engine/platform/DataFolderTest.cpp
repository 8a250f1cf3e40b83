/*
 * Checks the two steps of DataFolder: Resolve turns an optional argument and the XDG_DATA_HOME and
 * HOME variables into a folder or an error text, and Prepare makes a folder usable, returning
 * nullopt or a message. The Resolve tests only set variables and compare results, while the
 * Prepare tests work on real folders below scratch_, which the fixture makes before a test and
 * removes after it. Cases that may need a child process are skipped under Emscripten.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/DataFolder.h"
#include "tests/engine/platform/ScopedEnvironment.h"

namespace {

namespace fs = std::filesystem;

// A fresh scratch folder per test, removed afterwards even when made read-only.
class DataFolderTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep runs side by side apart. A folder left by an earlier
        // process with the same id is cleared first, so the test starts empty.
        scratch_ = fs::temp_directory_path() /
                   ("farm-datafolder-" + std::to_string(getpid()) + "-" + test->name());
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
    }
    void TearDown() override {
        // Removing an entry needs write permission on the directory that holds it, so the owner
        // bits come back before remove_all. The iterator enters a directory only on its next step,
        // after the body has opened it up.
        for (const auto& entry : fs::recursive_directory_iterator(scratch_)) {
            if (entry.is_directory()) {
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
            }
        }
        // The iterator yields what is below scratch_ but not scratch_ itself.
        fs::permissions(scratch_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(scratch_);
    }

    fs::path scratch_;
};

TEST_F(DataFolderTest, GivenFolderWinsOverTheEnvironment) {
    ScopedEnvironment environment;
    environment.Set("XDG_DATA_HOME", "/xdg");
    environment.Set("HOME", "/home/player");
    const auto location = DataFolder::Resolve(fs::path("/games/farm-data"));
    EXPECT_EQ(location.folder, fs::path("/games/farm-data"));
    EXPECT_TRUE(location.error.empty());
}

TEST_F(DataFolderTest, DefaultFolderComesFromTheEnvironment) {
    struct Case {
        std::optional<std::string> xdg, home;
        const char* folder;
    };
    // Only an absolute XDG_DATA_HOME counts: with no value, an empty one or a relative one, the
    // folder falls back to .local/share below HOME. The last row has no HOME and must still
    // succeed.
    const Case cases[] = {
        {"/xdg", "/home/player", "/xdg/farm"},
        {std::nullopt, "/home/player", "/home/player/.local/share/farm"},
        {"", "/home/player", "/home/player/.local/share/farm"},
        {"relative/data", "/home/player", "/home/player/.local/share/farm"},
        {"/xdg", std::nullopt, "/xdg/farm"},
    };
    for (const Case& c : cases) {
        ScopedEnvironment environment;
        environment.Set("XDG_DATA_HOME", c.xdg);
        environment.Set("HOME", c.home);
        const auto location = DataFolder::Resolve(std::nullopt);
        EXPECT_EQ(location.folder, fs::path(c.folder));
        EXPECT_TRUE(location.error.empty()) << location.error;
    }
}

TEST_F(DataFolderTest, NoFolderWithoutEnvironmentOrArgument) {
    ScopedEnvironment environment;
    environment.Set("XDG_DATA_HOME", std::nullopt);
    environment.Set("HOME", "");
    const auto location = DataFolder::Resolve(std::nullopt);
    EXPECT_TRUE(location.folder.empty());
    EXPECT_NE(location.error.find("XDG_DATA_HOME"), std::string::npos) << location.error;
    EXPECT_NE(location.error.find("HOME"), std::string::npos);

    // An argument that is present but empty has to give an error as well.
    EXPECT_FALSE(DataFolder::Resolve(fs::path()).error.empty());
}

TEST_F(DataFolderTest, MadeOnFirstRunWithItsParentsAndReusedAfter) {
    // Three shapes of path: one missing level, several missing levels, and a path that ends in a
    // separator.
    for (const fs::path& folder :
         {scratch_ / "farm", scratch_ / "a" / "b" / "c", scratch_ / "trailing" / ""}) {
        EXPECT_EQ(DataFolder::Prepare(folder), std::nullopt) << folder;
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
        EXPECT_TRUE(fs::is_empty(folder)) << "the write probe is left behind in " << folder;
        EXPECT_EQ(DataFolder::Prepare(folder), std::nullopt) << "second run " << folder;
    }
}

// A run killed during its check leaves its probe: the next start clears it, and leaves the
// probe of a run still going (this one's parent) and every other file alone.
TEST_F(DataFolderTest, ProbesOfKilledRunsAreClearedAtStart) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a killed run needs a child process, and a browser forks none";
#endif
    // The child exits at once and waitpid reaps it, so its id no longer belongs to a process;
    // unreaped, it would linger as a zombie and still look alive. _exit keeps the child from
    // running the parent's exit handlers.
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    const fs::path folder = scratch_ / "farm";
    fs::create_directories(folder);
    const std::string killed = ".write-probe-" + std::to_string(child);
    const std::string running = ".write-probe-" + std::to_string(getppid());
    for (const std::string& name : {killed, running, std::string("save.db")})
        std::ofstream(folder / name) << "x";
    EXPECT_EQ(DataFolder::Prepare(folder), std::nullopt);
    EXPECT_FALSE(fs::exists(folder / killed));
    EXPECT_TRUE(fs::exists(folder / running));
    EXPECT_TRUE(fs::exists(folder / "save.db"));
}

TEST_F(DataFolderTest, ExistingFileInTheWayIsReported) {
    const fs::path file = scratch_ / "farm";
    std::ofstream(file) << "not a folder";
    // The file blocks the path once as the folder itself and once as its parent.
    for (const fs::path& folder : {file, file / "inside"}) {
        const auto message = DataFolder::Prepare(folder);
        ASSERT_TRUE(message) << folder;
        // rfind with position 0 matches only at the start, so this is a prefix test that leaves
        // the system's reason after the colon open.
        EXPECT_EQ(message->rfind("Data folder " + folder.string() + " cannot be created: ", 0), 0u)
            << *message;
    }
    EXPECT_TRUE(fs::is_regular_file(file));
}

// Root writes regardless of permissions, so as root the check runs in a child that has given
// up root for the "nobody" user; true when the check held.
template <typename Check>
bool HoldsForAPlayer(Check check) {
    if (geteuid() != 0) return check();
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first, because a process that has given up root may no longer change it.
        // Exit code 2 marks a failed switch, which the parent counts as a check that did not hold.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(DataFolderTest, FolderWithoutWritePermissionIsReported) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the check needs a process that gives up root, and a browser forks none";
#endif
    const fs::path locked = scratch_ / "locked";
    fs::create_directories(locked);
    // This replaces all permission bits, so group and others lose access too and the child's user
    // is refused like the owner.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const fs::path below = locked / "farm";

    // The existing folder fails at writing, the missing one inside it at creation. A nullopt never
    // equals a string, so an unexpected success fails the check.
    EXPECT_TRUE(HoldsForAPlayer([&] {
        return DataFolder::Prepare(locked) ==
               "Data folder " + locked.string() + " cannot be written: Permission denied";
    }));
    EXPECT_TRUE(HoldsForAPlayer([&] {
        return DataFolder::Prepare(below) ==
               "Data folder " + below.string() + " cannot be created: Permission denied";
    }));
}

}  // namespace
