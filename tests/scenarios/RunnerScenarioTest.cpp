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
    EXPECT_GT(wallet, 20) << first;
    EXPECT_GT(Number(first, "Truck: \\d+ packs, (\\d+) trips"), 0) << first;
    for (const char* line : {"HayProducer: ", "MilkCrateProducer: ", "MilkPackProducer: ",
                             "MilkCrateStation: ", "MilkPackStation: ", "MoneyPile: "})
        EXPECT_NE(first.find(line), std::string::npos) << line;

    // The second run starts from the first one's wallet.
    std::string second = RunBot(folder, 60.0f);
    EXPECT_GT(Number(second, "Wallet: (\\d+)\n"), wallet) << second;
}

}  // namespace
