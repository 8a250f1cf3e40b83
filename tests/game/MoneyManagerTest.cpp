// The wallet: its display table, the strict price test, a fresh install, and credits at the
// pack price in force.
#include "engine/ui/Text.h"
#include "game/flow/SaveKeys.h"
#include "tests/game/GameTest.h"

namespace {

using MoneyManagerTest = GameTest;

// A wallet in `world` that shows its balance on a text of its own; not yet woken.
struct ShownWallet {
    // Both pointers refer to components the world owns, so they are valid only as long as that
    // world lives and the objects are not destroyed.
    MoneyManager* wallet = nullptr;
    Text* text = nullptr;
};

// The start money and the text are assigned inside the Build call, so they are in place before the
// wallet first runs. The caller steps the world once before it reads the balance or the text.
ShownWallet MakeShownWallet(World& world, int startMoney = 0) {
    ShownWallet made;
    world.Build([&] {
        made.text = &world.CreateObject("MoneyText").AddComponent<Text>();
        made.wallet = &world.CreateObject("Wallet").AddComponent<MoneyManager>();
        made.wallet->startMoney = startMoney;
        made.wallet->moneyText = *made.text;
    });
    return made;
}

// The last digits are cut, not rounded: 1999 shows as 1.99K, and 999999 as 999.99K, where rounding
// would give 1000.00K. From seven digits on the number is shown whole again.
TEST(MoneyDisplay, CutsFourToSixDigitsToThousandsAndShowsTheRestInFull) {
    const struct {
        int balance;
        const char* shown;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1.00K"},
        {1234, "1.23K"},
        {1999, "1.99K"},
        {12345, "12.34K"},
        {99999, "99.99K"},
        {123456, "123.45K"},
        {999999, "999.99K"},
        {1000000, "1000000"},
        {1234567, "1234567"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoneyManager::DisplayText(c.balance), c.shown) << c.balance;
}

TEST_F(MoneyManagerTest, AFreshInstallShowsAndSavesTheStartMoney) {
    auto [wallet, text] = MakeShownWallet(world, 1500);
    Frames(1);
    EXPECT_EQ(wallet->money, 1500);
    // The fallback of -1 tells a missing key apart from a saved balance, so this passes only if
    // the start really wrote 1500.
    EXPECT_EQ(world.store().GetInt(SaveKeys::MONEY, -1), 1500);
    EXPECT_EQ(text->text, "1.50K");
    // The start saves the balance but not the price; the key stays absent until something changes
    // the price.
    EXPECT_FALSE(world.store().HasKey(SaveKeys::PACK_PRICE));
}

// The saved 7 replaces the start money of 100, and the credit then adds the saved price of 3,
// giving 10.
TEST_F(MoneyManagerTest, ASavedBalanceAndPackPriceWinOverTheStart) {
    world.store().SetInt(SaveKeys::MONEY, 7);
    world.store().SetInt(SaveKeys::PACK_PRICE, 3);
    MoneyManager& wallet = MakeWallet(100);
    Frames(1);
    EXPECT_EQ(wallet.money, 7);
    wallet.AddMoney();
    EXPECT_EQ(wallet.money, 10);
    EXPECT_EQ(world.store().GetInt(SaveKeys::MONEY), 10);
}

// The price must be strictly below the balance: 10 cannot buy at 10 but can at 9, which leaves 1.
// A payment that passes this check therefore leaves at least 1.
TEST_F(MoneyManagerTest, AnEqualBalanceCannotPayAndOneMoreCan) {
    MoneyManager& wallet = MakeWallet(10);
    Frames(1);
    EXPECT_FALSE(wallet.CheckMoney(10));
    EXPECT_TRUE(wallet.CheckMoney(9));
    wallet.Pay(9);
    EXPECT_EQ(wallet.money, 1);
    EXPECT_EQ(world.store().GetInt(SaveKeys::MONEY), 1);
}

// The first credit adds 1, the raise makes the price 2, and the second adds 2, for 3 in total.
// Credits already made are not revalued; that would give 4.
TEST_F(MoneyManagerTest, EachCreditUsesThePackPriceOfItsMoment) {
    MoneyManager& wallet = MakeWallet(0);
    Frames(1);
    wallet.AddMoney();
    wallet.ChangePackPrice();
    wallet.AddMoney();
    EXPECT_EQ(wallet.money, 3);
    EXPECT_EQ(world.store().GetInt(SaveKeys::PACK_PRICE), 2);
}

// A credit that would pass the largest int is capped there. MOST - 5 plus 3 fits, while MOST - 2
// plus 3 would be one too many, so it stops at MOST with a warning. The last row reaches the cap
// through a huge price instead of a huge balance.
TEST_F(MoneyManagerTest, AnEditedSaveAtTheTopOfTheRangeStaysThereInsteadOfTurningNegative) {
    constexpr int MOST = 2147483647;
    const struct {
        int money, packPrice;  // as saved
        int after;             // balance after one collected money object
        bool warned;
    } cases[] = {
        {MOST - 5, 3, MOST - 2, false},
        {MOST - 2, 3, MOST, true},
        {MOST, 1, MOST, true},
        {5, MOST, MOST, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        // Each case has a world of its own, so neither the saved balance nor an earlier warning
        // carries over into the next.
        World run;
        run.store().SetInt(SaveKeys::MONEY, c.money);
        run.store().SetInt(SaveKeys::PACK_PRICE, c.packPrice);
        auto [wallet, text] = MakeShownWallet(run);
        run.Step(FRAME);
        Log::Capture capture;
        wallet->AddMoney();
        EXPECT_EQ(run.store().GetInt(SaveKeys::MONEY), c.after);
        EXPECT_EQ(text->text, std::to_string(c.after));
        EXPECT_EQ(capture.Matching("cannot go past").size(), c.warned ? 1u : 0u);
    }
}

// After the payment the balance is MOST - 2. The credit that fits brings it to MOST - 1, the first
// of the next five reaches MOST exactly, and the second of them overflows. That gives one more
// warning, two in all.
TEST_F(MoneyManagerTest, ARunOfCreditsAtTheCapWarnsOnceUntilTheBalanceFitsAgain) {
    world.store().SetInt(SaveKeys::MONEY, 2147483647);
    MoneyManager& wallet = MakeWallet(0);
    Frames(1);
    Log::Capture capture;
    for (int i = 0; i < 5; ++i) wallet.AddMoney();  // sweeping a pile at the cap
    EXPECT_EQ(capture.Matching("cannot go past").size(), 1u);
    wallet.Pay(2);
    wallet.AddMoney();  // fits
    for (int i = 0; i < 5; ++i) wallet.AddMoney();
    EXPECT_EQ(capture.Matching("cannot go past").size(), 2u);
    EXPECT_EQ(world.store().GetInt(SaveKeys::MONEY), 2147483647);
}

TEST_F(MoneyManagerTest, APackPriceSavedAtTheTopOfTheRangeIsNotRaisedPastIt) {
    world.store().SetInt(SaveKeys::PACK_PRICE, 2147483647);
    MoneyManager& wallet = MakeWallet(0);
    Frames(1);
    wallet.ChangePackPrice();
    EXPECT_EQ(world.store().GetInt(SaveKeys::PACK_PRICE), 2147483647);
}

// The cases cross the display's borders: 12345 less 345 keeps its zeros as 12.00K, and 1000 less 1
// drops to the plain 999.
TEST_F(MoneyManagerTest, APaymentShowsTheNewBalanceAtOnce) {
    const struct {
        int start;
        int price;
        const char* shown;
    } cases[] = {{1500, 600, "900"}, {12345, 345, "12.00K"}, {1000, 1, "999"}, {40, 39, "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        world.store().SetInt(SaveKeys::MONEY, c.start);
        auto [wallet, text] = MakeShownWallet(world);
        Frames(1);
        wallet->Pay(c.price);
        EXPECT_EQ(text->text, c.shown);
        EXPECT_EQ(world.store().GetInt(SaveKeys::MONEY), c.start - c.price);
        // The world is shared by the cases, so the old wallet is switched off before the next one
        // is built.
        wallet->gameObject().SetActive(false);
    }
}

TEST_F(MoneyManagerTest, APackPriceSavedBelowOneKeepsTheConfiguredPriceWithAWarning) {
    // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
    for (int saved : {0, -3, -2147483647 - 1}) {
        World run;
        run.store().SetInt(SaveKeys::PACK_PRICE, saved);
        MoneyManager* wallet = nullptr;
        run.Build([&] {
            wallet = &run.CreateObject("Wallet").AddComponent<MoneyManager>();
            wallet->packPrice = 2;
        });
        // The capture opens before the first step, so it covers both the wallet's start and the
        // credit, which together may warn only once.
        Log::Capture capture;
        run.Step(FRAME);
        wallet->AddMoney();
        EXPECT_EQ(wallet->money, 2) << saved;
        EXPECT_EQ(capture.Matching("Saved pack price").size(), 1u) << saved;
    }
}

}  // namespace
