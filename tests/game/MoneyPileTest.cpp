// Money piles that grow past the layers they show: the money beyond them is counted, saved,
// read back whole at the next start and swept one money object after another at the pack
// price, while the objects that exist at once stay bounded.
#include <algorithm>
#include <limits>

#include "tests/game/GameTest.h"

namespace {

constexpr int MOST = std::numeric_limits<int>::max();

class MoneyPileTest : public GameTest {
protected:
    // MakeTruck's pile has four slots a layer.
    static constexpr int SHOWN = 4 * MoneyModelManager::SHOWN_LAYERS;

    // A pile at the origin that starts from the saved count, its truck far away.
    MoneyModelManager& StartPile(int saved) {
        world.store().SetInt("PileCount", saved);
        MoneyModelManager& pile = *MakeTruck({0, 0, 30}, 1000, {0, 0, 0}).money;
        Frames(1);
        return pile;
    }

    int Saved() { return world.store().GetInt("PileCount"); }

    // The height of the shown money's top layer: slot 0.25 and layers of 0.1.
    static float TopOf(const MoneyModelManager& pile) {
        float top = 0.0f;
        for (const Ref<GameObject>& money : pile.moneyList)
            top = std::max(top, money->transform().localPosition().y);
        return top;
    }
};

TEST_F(MoneyPileTest, ASavedCountOfAnySizeComesBackWholeAtTheNextStart) {
    for (int saved : {0, 1, SHOWN - 1, SHOWN, SHOWN + 1, 110775, 2000000000, MOST - 10}) {
        SCOPED_TRACE(saved);
        Log::Capture capture;
        MoneyModelManager& pile = StartPile(saved);
        EXPECT_EQ(pile.moneyList.size(), static_cast<std::size_t>(std::min(saved, SHOWN)));
        EXPECT_EQ(Saved(), saved) << "a start writes nothing";
        pile.SpawnMoney();  // one pack more: five money objects
        Seconds(1.0f);
        const int grown = saved + 5;
        EXPECT_EQ(Saved(), grown);
        world.Destroy(pile.gameObject());

        // The next start reads the grown count back: one more pack lands on top of all of it.
        MoneyModelManager& next = StartPile(grown);
        EXPECT_EQ(next.moneyList.size(), static_cast<std::size_t>(std::min(grown, SHOWN)));
        next.SpawnMoney();
        Seconds(1.0f);
        EXPECT_EQ(Saved(), grown + 5);
        EXPECT_FALSE(capture.Contains("out of range"));
        world.Destroy(next.gameObject());
        Frames(1);
    }
}

TEST_F(MoneyPileTest, APileAtTheEndOfItsCountGrowsNoMoreAndStillComesBack) {
    Log::Capture capture;
    MoneyModelManager& pile = StartPile(MOST - 2);
    pile.SpawnMoney();
    pile.SpawnMoney();
    Seconds(2.0f);
    EXPECT_EQ(Saved(), MOST);
    EXPECT_EQ(capture.Matching("the most it can count; it grows no more").size(), 1u);
    world.Destroy(pile.gameObject());

    MoneyModelManager& next = StartPile(Saved());
    EXPECT_EQ(next.moneyList.size(), static_cast<std::size_t>(SHOWN));
    EXPECT_FALSE(capture.Contains("out of range"));
    EXPECT_EQ(Saved(), MOST);
}

TEST_F(MoneyPileTest, AnIdlePileGrowsInCountWhileWhatItShowsStaysAtItsLayers) {
    MoneyModelManager& pile = StartPile(SHOWN - 2);
    const int objects = world.objectCount();
    for (int pack = 0; pack < 40; ++pack) pile.SpawnMoney();
    Seconds(1.0f);
    EXPECT_EQ(Saved(), SHOWN - 2 + 200);
    EXPECT_EQ(pile.moneyList.size(), static_cast<std::size_t>(SHOWN));
    EXPECT_EQ(world.objectCount(), objects + 2) << "only the two that fit were made";
    // Full layers: the top one is the last, and the cursor waits at slot 0 of the next.
    EXPECT_FLOAT_EQ(TopOf(pile), 0.25f + 0.1f * (MoneyModelManager::SHOWN_LAYERS - 1));
    EXPECT_EQ(pile.posIndex, 0);
}

TEST_F(MoneyPileTest, AHugePileIsSweptOverSuccessiveStepsAtThePackPriceOfEachMoneyObject) {
    constexpr int COUNT = 100003;
    MoneyManager& wallet = MakeWallet(0);
    MoneyModelManager& pile = StartPile(COUNT);
    wallet.ChangePackPrice();
    wallet.ChangePackPrice();  // 3 a money object
    const int objects = world.objectCount();

    MakeCarrier({0.5f, 0, 0});
    int stepsPaid = 0, mostObjects = 0, mostShown = 0, before = wallet.money;
    for (int frame = 0; frame < 3000 && Saved() > 0; ++frame) {
        Frames(1);
        const int paid = wallet.money - before;
        before = wallet.money;
        if (paid > 0) ++stepsPaid;
        EXPECT_LE(paid, SHOWN * 3) << "frame " << frame;
        mostObjects = std::max(mostObjects, world.objectCount());
        mostShown = std::max(mostShown, static_cast<int>(pile.moneyList.size()));
    }
    EXPECT_EQ(Saved(), 0);
    EXPECT_TRUE(pile.moneyList.empty());
    EXPECT_EQ(wallet.money, COUNT * 3);
    EXPECT_EQ(wallet.moneyText->text, "300.00K");
    EXPECT_EQ(world.store().GetInt("Money"), COUNT * 3);
    EXPECT_EQ(stepsPaid, (COUNT + SHOWN - 1) / SHOWN) << "one shown pile a physics step";
    EXPECT_LE(mostShown, SHOWN);
    // In flight at once: what 0.75 s of steps sweep, beside the carrier's own objects.
    EXPECT_LT(mostObjects, objects + SHOWN * 45);
}

}  // namespace
