// The fixed texts of the saved-state keys, and the farm file's refusal to give a station one of
// them as its own key. A renamed fixed key loses that part of every player's progress at an
// update (a renamed "Character" sends everyone back to the character choice); a station keyed by
// a fixed text would overwrite it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "content/FarmLayout.h"
#include "game/flow/SaveKeys.h"
#include "services/ServiceKeys.h"

namespace {

// The texts the saved states of earlier versions hold their fixed keys under: they are read
// back at every update, so they never change.
const std::vector<std::string_view> SAVED_TEXTS = {
    "Money",
    "PackPrice",
    "HaySpeed",
    "HayLevel",
    "IncreaseLevel",
    "Worker",
    "FakeLevel",
    "Start",
    "Character",
    "SoundStatus",
    "VibrationStatus",
    "Tutorial",
    "TimeFinishedLevel",
    "TotalViewedInterstitialAds",
    "TotalViewedRewardedAds",
    "TotalRevenue",
    "pre_int_timer",
    "UserID",
};

// Every fixed key, as the game's and the services' own lists name them.
std::vector<std::string_view> FixedKeys() {
    std::vector<std::string_view> keys(SaveKeys::ALL.begin(), SaveKeys::ALL.end());
    keys.insert(keys.end(), ServiceKeys::ALL.begin(), ServiceKeys::ALL.end());
    return keys;
}

TEST(SaveKeyTexts, TheFixedKeysAreEachASavedTextOnceAndMissNone) {
    std::vector<std::string_view> keys = FixedKeys(), saved = SAVED_TEXTS;
    std::sort(keys.begin(), keys.end());
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end()) << "a key named twice";
    EXPECT_EQ(keys, saved);
}

TEST(SaveKeyTexts, EveryFixedTextIsRefusedAsAStationsKey) {
    std::ifstream in(FarmLayout::DefaultFile());
    const nlohmann::json shipped = nlohmann::json::parse(in);
    for (const char* field :
         {"/lines/0/hayProducer/idForSave", "/lines/0/milkCrateStation/producer/idForSave",
          "/lines/0/milkPackStation/producer/idForSave", "/truck/moneyPile/moneyID"}) {
        for (const std::string_view fixed : FixedKeys()) {
            SCOPED_TRACE(::testing::Message() << field << " = " << fixed);
            nlohmann::json document = shipped;
            document[nlohmann::json::json_pointer(field)] = fixed;
            LoadedFarmLayout loaded = FarmLayout::Parse(document.dump(), "farm.json");
            EXPECT_FALSE(loaded.layout);
            EXPECT_NE(loaded.error.find("\"" + std::string(fixed) +
                                        "\" is a key the game keeps for itself"),
                      std::string::npos)
                << loaded.error;
        }
    }
}

}  // namespace
