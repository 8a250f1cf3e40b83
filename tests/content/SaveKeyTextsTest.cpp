// The fixed texts of the saved-state keys and the kind each is saved as, and the farm file's
// refusal to give a station one of them as its own key. A renamed fixed key loses that part of
// every player's progress at an update (a renamed "Character" sends everyone back to the character
// choice); a station keyed by a fixed text would overwrite it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "content/FarmLayout.h"
#include "engine/store/SaveStore.h"
#include "game/flow/SaveKeys.h"
#include "services/ServiceKeys.h"

namespace {

// Whether the store reads or writes a key as each kind.
template <typename Key>
concept GetsInt = requires(const SaveStore& store, Key key) {
    store.GetInt(key);
};
template <typename Key>
concept GetsFloat = requires(const SaveStore& store, Key key) {
    store.GetFloat(key);
};
template <typename Key>
concept GetsText = requires(const SaveStore& store, Key key) {
    store.GetString(key);
};
template <typename Key>
concept SetsInt = requires(SaveStore& store, Key key) {
    store.SetInt(key, 1);
};
template <typename Key>
concept SetsFloat = requires(SaveStore& store, Key key) {
    store.SetFloat(key, 1.0f);
};
template <typename Key>
concept SetsText = requires(SaveStore& store, Key key) {
    store.SetString(key, "On");
};
// The key reads and writes as `Value` and as no other kind.
template <typename Key, typename Value>
constexpr bool ONLY_AS =
    GetsInt<Key> == std::is_same_v<Value, int>&& SetsInt<Key> ==
    std::is_same_v<Value, int>&& GetsFloat<Key> == std::is_same_v<Value, float>&& SetsFloat<Key> ==
    std::is_same_v<Value, float>&& GetsText<Key> ==
    std::is_same_v<Value, std::string>&& SetsText<Key> == std::is_same_v<Value, std::string>;

// Each fixed key keeps the kind its saved value has always had.
static_assert(ONLY_AS<decltype(SaveKeys::MONEY), int>);
static_assert(ONLY_AS<decltype(SaveKeys::PACK_PRICE), int>);
static_assert(ONLY_AS<decltype(SaveKeys::HAY_SPEED), float>);
static_assert(ONLY_AS<decltype(SaveKeys::HAY_LEVEL), int>);
static_assert(ONLY_AS<decltype(SaveKeys::INCREASE_LEVEL), int>);
static_assert(ONLY_AS<decltype(SaveKeys::WORKER), int>);
static_assert(ONLY_AS<decltype(SaveKeys::FAKE_LEVEL), int>);
static_assert(ONLY_AS<decltype(SaveKeys::START), std::string>);
static_assert(ONLY_AS<decltype(SaveKeys::CHARACTER), int>);
static_assert(ONLY_AS<decltype(SaveKeys::SOUND_STATUS), std::string>);
static_assert(ONLY_AS<decltype(SaveKeys::VIBRATION_STATUS), std::string>);
static_assert(ONLY_AS<decltype(SaveKeys::TUTORIAL), std::string>);
static_assert(ONLY_AS<decltype(ServiceKeys::TIME_FINISHED_LEVEL), float>);
static_assert(ONLY_AS<decltype(ServiceKeys::TOTAL_VIEWED_INTERSTITIAL_ADS), int>);
static_assert(ONLY_AS<decltype(ServiceKeys::TOTAL_VIEWED_REWARDED_ADS), int>);
static_assert(ONLY_AS<decltype(ServiceKeys::TOTAL_REVENUE), std::string>);
static_assert(ONLY_AS<decltype(ServiceKeys::PRE_INT_TIMER), int>);
static_assert(ONLY_AS<decltype(ServiceKeys::USER_ID), std::string>);
// A key's plain text still reads and writes as any kind (an old save written otherwise).
static_assert(GetsInt<std::string_view> && GetsFloat<std::string_view> &&
              GetsText<std::string_view> && SetsInt<std::string_view> &&
              SetsFloat<std::string_view> && SetsText<std::string_view>);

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
