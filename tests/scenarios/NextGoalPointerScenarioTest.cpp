// The pointer round the farmer after the first-run tour, on the shipped farm: nothing while the
// tour runs; then the cheapest area the wallet can pay, the next one once that is paid, none
// once the wallet pays none, and never a held farmer.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/store/SaveStore.h"
#include "game/expansion/PayInArea.h"
#include "game/flow/SaveKeys.h"
#include "game/guidance/NextGoalPointer.h"
#include "game/player/PlayerMove.h"
#include "game/production/MoneyManager.h"
#include "tests/scenarios/FarmRun.h"
#include "tests/support/TempFolder.h"

namespace {

// The pad of the cheapest closed area the wallet holds more than.
GameObject* CheapestAffordablePad(World& world) {
    const MoneyManager& wallet = *world.FindObjectOfType<MoneyManager>();
    PayInArea* cheapest = nullptr;
    for (PayInArea* area : world.FindObjectsOfType<PayInArea>())
        if (!area->opened() && area->price < wallet.money &&
            (!cheapest || area->price < cheapest->price))
            cheapest = area;
    return cheapest ? cheapest->pad.get() : nullptr;
}

}  // namespace

TEST(NextGoalPointerScenario, WhileTheTourRunsThePointerShowsNothing) {
    TempFolder folder;
    FarmRun run(folder / "save.db");
    ASSERT_TRUE(run.PlayUntil([&] { return run.InFarm(); }, 30.0f));
    NextGoalPointer& pointer = run.On<NextGoalPointer>(FarmSceneBuilder::PLAYER);
    run.Play(1.0f, [&] {
        EXPECT_EQ(pointer.target(), nullptr);
        EXPECT_FALSE(pointer.arrow->activeSelf());
    });
}

TEST(NextGoalPointerScenario, AfterTheTourItPointsAtTheCheapestAffordableAreaThenTheNext) {
    TempFolder folder;
    FarmRun run(folder / "save.db");
    World& world = *run.world;
    world.store().SetString(SaveKeys::TUTORIAL, SaveKeys::TUTORIAL);
    ASSERT_TRUE(run.PlayUntil([&] { return run.InFarm(); }, 30.0f));
    run.botPlays = false;
    run.Play(0.1f);
    NextGoalPointer& pointer = run.On<NextGoalPointer>(FarmSceneBuilder::PLAYER);
    GameObject* first = CheapestAffordablePad(world);
    ASSERT_NE(first, nullptr) << "the start money pays the first station";
    ASSERT_EQ(pointer.target(), first);
    ASSERT_TRUE(pointer.arrow->activeInHierarchy());
    glm::vec3 way = first->transform().position() - pointer.transform().position();
    way.y = 0.0f;
    const glm::vec3 forward = pointer.arrow->transform().rotation() * glm::vec3(0, 0, 1);
    EXPECT_GT(glm::dot(glm::normalize(way), forward), 0.99f) << "the arrow points at it";
    EXPECT_TRUE(run.On<PlayerMove>(FarmSceneBuilder::PLAYER).isEnable) << "it never holds";

    // Standing on the pad pays it; the pointer moves on to the next area the wallet can pay.
    GameObject& player = pointer.gameObject();
    player.transform().SetLocalPosition(first->transform().position());
    run.Play(0.5f);
    GameObject* next = CheapestAffordablePad(world);
    EXPECT_NE(next, first);
    ASSERT_NE(next, nullptr) << "the start money pays two stations";
    EXPECT_EQ(pointer.target(), next);
    EXPECT_TRUE(pointer.arrow->activeSelf());

    // With both paid the wallet holds less than any area left: nothing to point at.
    player.transform().SetLocalPosition(next->transform().position());
    run.Play(0.5f);
    ASSERT_EQ(CheapestAffordablePad(world), nullptr);
    EXPECT_EQ(pointer.target(), nullptr);
    EXPECT_FALSE(pointer.arrow->activeSelf());
}
