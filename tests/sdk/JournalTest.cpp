/*
 * Checks a journal of service calls that is kept in memory and, when given a folder, also written
 * there as one JSON object per line. The file tests let the journal go out of scope before they
 * read its files back, and cover the line format, rotation and a folder that cannot be used. The
 * memory tests cover searching, the entry limit and text that is not valid UTF-8.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "sdk/journal/Journal.h"
#include "tests/support/TempFolder.h"

namespace Sdk {
namespace {

class JournalFileTest : public ::testing::Test {
protected:
    JournalFileTest() { Log::SetConsole(false); }

    std::vector<std::string> Lines(const std::string& name) const {
        std::ifstream in(folder / name);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // A folder of each test's own: under node every process has the same id.
    TempFolder scratch{"farm-journal-test"};
    // Members are initialised in declaration order, so scratch has to stay above folder, which
    // takes its path from it.
    const std::filesystem::path folder = scratch.path();
};

TEST_F(JournalFileTest, EachCallIsOneJsonLineWithTimeServiceCallAndArguments) {
    {
        // The inner scope destroys the journal, so its file is finished before Lines reads it.
        Journal journal(folder);
        journal.Record(12.5, "adMediation", "Init", nlohmann::ordered_json::array({"key", "user"}));
        journal.Record(13, "social", "ActivateApp", nlohmann::ordered_json::array());
    }
    const std::vector<std::string> lines = Lines("journal.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              R"({"time":12.5,"service":"adMediation","call":"Init","args":["key","user"]})");
    // The time is floating point, so 13 is written as 13.0.
    EXPECT_EQ(lines[1], R"({"time":13.0,"service":"social","call":"ActivateApp","args":[]})");
}

TEST_F(JournalFileTest, RotatesAtItsSizeCapAndKeepsThreeFiles) {
    constexpr std::size_t CAP = 1024;
    {
        // A line here takes under 70 bytes, so 200 of them far exceed the 3 x 1024 bytes the files
        // may hold and the oldest must go.
        Journal journal(folder, CAP, 3);
        for (int i = 0; i < 200; ++i)
            journal.Record(i, "interstitial", "LoadAd", nlohmann::ordered_json::array({i}));
        EXPECT_EQ(journal.entries().size(), 200u) << "the memory keeps what the files drop";
    }
    for (const char* name : {"journal.jsonl", "journal.1.jsonl", "journal.2.jsonl"}) {
        ASSERT_TRUE(std::filesystem::exists(folder / name)) << name;
        EXPECT_LE(std::filesystem::file_size(folder / name), CAP) << name;
        for (const std::string& line : Lines(name)) {
            const auto entry = nlohmann::json::parse(line);
            EXPECT_EQ(entry["call"], "LoadAd");
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "journal.3.jsonl"));
    const auto last = nlohmann::json::parse(Lines("journal.jsonl").back());
    EXPECT_EQ(last["args"][0], 199) << "the current file holds the newest line";
}

TEST_F(JournalFileTest, AFolderThatCannotBeWrittenLeavesAMemoryJournal) {
    Log::Capture capture;
    // An ordinary file takes the name the journal wants as its folder, so nothing can be created
    // beneath it.
    std::ofstream(folder / "not-a-folder") << "x";
    Journal journal(folder / "not-a-folder");
    journal.Record(1, "consent", "CanRequestAds", nlohmann::ordered_json::array());
    EXPECT_EQ(journal.entries().size(), 1u);
    EXPECT_TRUE(capture.Contains("journal goes on in memory"));
}

TEST(JournalTest, FindsEntriesByServiceAndCallAndKeepsTheLatestInMemory) {
    Journal journal;
    journal.Record(1, "rewarded", "LoadAd", nlohmann::ordered_json::array());
    journal.Record(2, "interstitial", "LoadAd", nlohmann::ordered_json::array());
    journal.Record(3, "rewarded", "LoadAd", nlohmann::ordered_json::array());
    const std::vector<Journal::Entry> found = journal.Find("rewarded", "LoadAd");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].time, 1);
    EXPECT_EQ(found[1].time, 3);

    // As many new entries as the memory holds push out all three recorded above.
    for (std::size_t i = 0; i < Journal::MEMORY_ENTRIES; ++i)
        journal.Record(10, "banner", "LoadAd", nlohmann::ordered_json::array());
    EXPECT_EQ(journal.entries().size(), Journal::MEMORY_ENTRIES);
    EXPECT_TRUE(journal.Find("rewarded", "LoadAd").empty());
}

TEST(JournalTest, BrokenTextInArgumentsIsReplacedNotFatal) {
    Journal journal;
    // The byte 0xff cannot occur in UTF-8, and a strict JSON dump would throw on it. The line must
    // carry U+FFFD instead, which is EF BF BD in UTF-8.
    journal.Record(1, "productAnalytics", "AddProgressionEvent",
                   nlohmann::ordered_json::array({"Start", std::string("Level_\xff")}));
    const std::string line = Journal::Line(journal.entries().back());
    EXPECT_NE(line.find("Level_\xEF\xBF\xBD"), std::string::npos) << line;
}

}  // namespace
}  // namespace Sdk
