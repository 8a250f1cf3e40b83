// The fixed texts of the saved-state keys, and the farm file's refusal to give a station one of
// them as its own key. A renamed fixed key loses that part of every player's progress at an
// update (a renamed "Character" sends everyone back to the character choice); a station keyed by
// a fixed text would overwrite it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "content/FarmLayout.h"
#include "game/flow/SaveKeys.h"
#include "services/ServiceKeys.h"

namespace {

const struct {
    std::string_view key;
    const char* text;
} FIXED[] = {
    {SaveKeys::MONEY, "Money"},
    {SaveKeys::PACK_PRICE, "PackPrice"},
    {SaveKeys::HAY_SPEED, "HaySpeed"},
    {SaveKeys::HAY_LEVEL, "HayLevel"},
    {SaveKeys::INCREASE_LEVEL, "IncreaseLevel"},
    {SaveKeys::WORKER, "Worker"},
    {SaveKeys::FAKE_LEVEL, "FakeLevel"},
    {SaveKeys::START, "Start"},
    {SaveKeys::CHARACTER, "Character"},
    {SaveKeys::SOUND_STATUS, "SoundStatus"},
    {SaveKeys::VIBRATION_STATUS, "VibrationStatus"},
    {SaveKeys::TUTORIAL, "Tutorial"},
    {ServiceKeys::TIME_FINISHED_LEVEL, "TimeFinishedLevel"},
    {ServiceKeys::TOTAL_VIEWED_INTERSTITIAL_ADS, "TotalViewedInterstitialAds"},
    {ServiceKeys::TOTAL_VIEWED_REWARDED_ADS, "TotalViewedRewardedAds"},
    {ServiceKeys::TOTAL_REVENUE, "TotalRevenue"},
    {ServiceKeys::PRE_INT_TIMER, "pre_int_timer"},
    {ServiceKeys::USER_ID, "UserID"},
};

TEST(SaveKeyTexts, EachFixedKeyKeepsItsText) {
    for (const auto& fixed : FIXED) EXPECT_EQ(fixed.key, fixed.text);
}

TEST(SaveKeyTexts, EveryFixedTextIsRefusedAsAStationsKey) {
    std::ifstream in(FarmLayout::DefaultFile());
    const nlohmann::json shipped = nlohmann::json::parse(in);
    for (const char* field : {"/hayProducer/idForSave", "/milkCrateStation/producer/idForSave",
                              "/milkPackStation/producer/idForSave", "/truck/moneyPile/moneyID"}) {
        for (const auto& fixed : FIXED) {
            SCOPED_TRACE(::testing::Message() << field << " = " << fixed.text);
            nlohmann::json document = shipped;
            document[nlohmann::json::json_pointer(field)] = fixed.text;
            LoadedFarmLayout loaded = FarmLayout::Parse(document.dump(), "farm.json");
            EXPECT_FALSE(loaded.layout);
            EXPECT_NE(loaded.error.find("\"" + std::string(fixed.text) +
                                        "\" is a key the game keeps for itself"),
                      std::string::npos)
                << loaded.error;
        }
    }
}

}  // namespace
