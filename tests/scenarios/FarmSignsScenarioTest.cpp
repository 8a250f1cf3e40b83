// The signs of the shipped farm as the bot plays its first minutes: the "MAX" tag over full
// stacks in the farmer's hands and at the stations, the pad that names what it opens, and the
// bills that fly into it at a payment, and the level and the areas open at the top.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/expansion/PayInArea.h"
#include "game/feedback/MaxTag.h"
#include "game/flow/FarmProgress.h"
#include "game/player/PlayerCarry.h"
#include "game/production/ProduceObject.h"
#include "tests/scenarios/FarmRun.h"
#include "tests/support/TempFolder.h"

namespace {

// The text of the tag's word, or "(no tag)".
std::string TagOf(const Ref<MaxTag>& tag) {
    // A missing tag gets a text of its own, because an empty string means a tag that is there and
    // shows nothing. A test expecting "" therefore fails when the tag was never built.
    if (!tag || !tag->label) return "(no tag)";
    return tag->label->text;
}

std::string TextOf(World& world, const char* object) {
    GameObject* found = world.Find(object);
    // A missing object and an object without a Text both end in the same "(no text)", so a check
    // fails with a readable value instead of a crash.
    Text* text = found ? found->GetComponent<Text>() : nullptr;
    return text ? text->text : "(no text)";
}

GameObject* ChildNamed(GameObject& parent, const std::string& name) {
    // Searches direct children only and returns the first match; deeper objects are reached by
    // calling it once per level, as for Pad, Icon and Name below.
    for (Transform* child : parent.transform().children())
        if (child->gameObject().name == name) return &child->gameObject();
    return nullptr;
}

bool FullStack(const PlayerCarry& carry) {
    // One kind at its own maximum is enough, whatever the farmer holds of the others.
    for (ProducerKind kind : PRODUCER_KINDS)
        if (static_cast<int>(carry.ListOf(kind).size()) >= carry.maximumProducts[kind]) return true;
    return false;
}

}  // namespace

TEST(FarmSignsScenario, AFullStackCarriesItsMaxTagInTheHandsAndAtTheStation) {
    TempFolder folder;
    FarmRun run(folder / "save.db");
    ASSERT_TRUE(run.PlayUntil([&] { return run.InFarm(); }, 30.0f));
    ProduceObject& hay = run.On<ProduceObject>(FarmSceneBuilder::HAY_PRODUCER);
    PlayerCarry& carry = run.On<PlayerCarry>(FarmSceneBuilder::PLAYER);
    EXPECT_EQ(TagOf(hay.maxTag), "") << "an empty field shows no tag";

    // The tour holds the farmer still while the field fills up.
    ASSERT_TRUE(run.PlayUntil(
        [&] { return static_cast<int>(hay.productList.size()) >= hay.maxProduct; }, 60.0f));
    // The condition is met as soon as the last bale is in the list; the extra frame gives the tag
    // time to follow.
    run.Play(FarmRun::FRAME);
    EXPECT_EQ(TagOf(hay.maxTag), MaxTag::WORD);

    ASSERT_TRUE(run.PlayUntil([&] { return FullStack(carry); }, 300.0f));
    run.Play(FarmRun::FRAME);
    // Checked again because an item may have been handed over in the extra frame, and then the tag
    // would rightly be empty.
    ASSERT_TRUE(FullStack(carry));
    EXPECT_EQ(TagOf(carry.maxTag), MaxTag::WORD);
    ASSERT_TRUE(run.PlayUntil([&] { return !FullStack(carry); }, 60.0f));
    run.Play(FarmRun::FRAME);
    EXPECT_EQ(TagOf(carry.maxTag), "") << "the tag goes with the first item handed over";
}

TEST(FarmSignsScenario, APadNamesWhatItOpensAPaymentSendsBillsIntoItAndTheTopCountsTheOpening) {
    TempFolder folder;
    FarmRun run(folder / "save.db");
    World& world = *run.world;
    ASSERT_TRUE(run.PlayUntil([&] { return run.InFarm(); }, 30.0f));
    run.Play(FarmRun::FRAME);
    EXPECT_EQ(TextOf(world, "LevelText"), "Level 1");
    EXPECT_EQ(TextOf(world, "AreasText"), "1 of 12 areas open") << "the hay field opens at once";
    for (const auto& [area, name] :
         {std::pair{"MilkCrateArea", "Crate barn"}, std::pair{"MilkPackArea", "Dairy"}}) {
        GameObject* pad = ChildNamed(*world.Find(area), "Pad");
        // Each lookup passes a null on, so the single assert on the label covers a missing pad,
        // icon or name.
        GameObject* icon = pad ? ChildNamed(*pad, "Icon") : nullptr;
        GameObject* label = icon ? ChildNamed(*icon, "Name") : nullptr;
        ASSERT_NE(label, nullptr) << area;
        EXPECT_EQ(label->GetComponent<Text>()->text, name);
    }

    // The first payment: an area paid for and not yet open (it opens on the next step).
    PayInArea* paid = nullptr;
    bool billsBefore = false;
    ASSERT_TRUE(run.PlayUntil(
        [&] {
            // PlayUntil asks before each frame, so an area is caught in the short time when its
            // price is already 0 but it has not opened.
            for (PayInArea* area : world.FindObjectsOfType<PayInArea>())
                if (area->price == 0 && !area->opened()) paid = area;
            // This comes after the search on purpose: bills are counted only while no payment has
            // been found. Placed before the loop, it would also count the bills that this very
            // payment sent off.
            billsBefore = billsBefore || (!paid && world.Find("Bill"));
            return paid != nullptr;
        },
        120.0f));
    EXPECT_FALSE(billsBefore) << "no bill flies before the payment";
    GameObject* bill = world.Find("Bill");
    ASSERT_NE(bill, nullptr) << "the payment starts the flying bills";
    // Position and distance are stored as values now, since the bill moves on and may be gone by
    // the later checks.
    const glm::vec3 pad = paid->transform().position();
    const float start = glm::distance(bill->transform().position(), pad);
    // Ten frames: long enough for the bill to move and short enough for one to be still in the
    // air.
    run.Play(0.2f);
    // The bill is looked up by name again instead of using the old pointer, which may no longer be
    // valid.
    ASSERT_NE(world.Find("Bill"), nullptr);
    EXPECT_LT(glm::distance(world.Find("Bill")->transform().position(), pad), start)
        << "towards the pad";
    run.Play(1.0f);
    EXPECT_EQ(world.Find("Bill"), nullptr) << "each bill is gone as it lands";
    // The one opening moves both texts: the level from 1 to 2 and the open areas from 1 to 2.
    EXPECT_EQ(TextOf(world, "LevelText"), "Level 2");
    EXPECT_EQ(TextOf(world, "AreasText"), "2 of 12 areas open") << "the hay field and this one";
}

TEST(FarmSignsScenario, EachUpgradePadSaysWhatItsNextLevelGivesUnderTheAdBadge) {
    TempFolder folder;
    FarmRun run(folder / "save.db");
    World& world = *run.world;
    ASSERT_TRUE(run.PlayUntil([&] { return run.InFarm(); }, 30.0f));
    // The pads are read as soon as the farm is active on a fresh store, so the texts are those
    // shown before any upgrade was bought.
    for (const auto& [station, next] : {std::pair{"HayUpgrade", "Next: hay 0.1 s faster"},
                                        std::pair{"MoneyUpgrade", "Next: +$1 a pack"}}) {
        GameObject& pad = *world.Find(station);
        GameObject* label = ChildNamed(pad, "Next");
        ASSERT_NE(label, nullptr) << station;
        EXPECT_EQ(label->GetComponent<Text>()->text, next);
        GameObject* badge = ChildNamed(pad, "AdBadge");
        ASSERT_NE(badge, nullptr) << station;
        // Looks at the whole chain of parents, so a badge that is switched on under a hidden pad
        // would still fail.
        EXPECT_TRUE(badge->activeInHierarchy()) << station;
    }
}
