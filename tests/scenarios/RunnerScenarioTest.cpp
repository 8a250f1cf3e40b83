// The headless runner with the bot: it plays from the data folder's state and prints what a
// player would see at the end.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "app/HeadlessRunner.h"
#include "engine/log/Log.h"
#include "tests/support/TempFolder.h"

namespace {

std::string RunBot(const TempFolder& folder, float seconds) {
    Options options;
    options.headless = true;
    options.bot = true;
    options.seconds = seconds;
    options.dataDir = folder.path();
    std::ostringstream out, err;
    EXPECT_EQ(HeadlessRunner::Run(options, out, err), HeadlessRunner::OK) << err.str();
    return out.str();
}

int Number(const std::string& text, const std::string& pattern) {
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(pattern))) return -1;
    return std::stoi(match[1]);
}

TEST(RunnerScenario, TheBotPlaysOnFromTheSavedStateAndThePrintoutShowsTheFarm) {
    Log::SetConsole(false);
    TempFolder folder;
    std::string first = RunBot(folder, 120.0f);
    EXPECT_NE(first.find("Scene: Farm\n"), std::string::npos) << first;
    int wallet = Number(first, "Wallet: (\\d+)\n");
    EXPECT_GE(wallet, 0) << first;
    EXPECT_GT(Number(first, "Truck: \\d+ packs, (\\d+) trips"), 0) << first;
    for (const char* line : {"HayProducer: ", "MilkCrateProducer: ", "MilkPackProducer: ",
                             "MilkCrateStation: ", "MilkPackStation: ", "MoneyPile: "})
        EXPECT_NE(first.find(line), std::string::npos) << line;

    // The second run starts from where the first one ended: no area closes again, no level is
    // lost, and it gets on (a new level, or more money).
    int level = Number(first, "Level: (\\d+)\n");
    int closed = Number(first, "Areas still closed: (\\d+)\n");
    EXPECT_GT(level, 1) << first;
    std::string second = RunBot(folder, 60.0f);
    int levelAgain = Number(second, "Level: (\\d+)\n");
    EXPECT_GE(levelAgain, level) << second;
    EXPECT_LE(Number(second, "Areas still closed: (\\d+)\n"), closed) << second;
    EXPECT_TRUE(levelAgain > level || Number(second, "Wallet: (\\d+)\n") > wallet) << second;
}

}  // namespace
