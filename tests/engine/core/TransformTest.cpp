// Placement through parents, and re-parenting that keeps the world placement.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

// The tolerance is absolute and applies to each axis by itself, so float rounding from the
// rotations passes and a failure names the component that is off.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(TransformTest, WorldPlacementComesThroughTheParents) {
    World world;
    Transform& truck = world.CreateObject("Truck").transform();
    truck.SetLocalPosition({10, 0, 0});
    truck.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    truck.SetLocalScale(glm::vec3(2.0f));
    Transform& crate = world.CreateObject("Crate", &truck).transform();
    crate.SetLocalPosition({0, 1, 1});
    // Scale comes first, then rotation, then translation: (0, 1, 1) doubles to (0, 2, 2), the
    // quarter turn about Y carries +Z onto +X giving (2, 2, 0), and the truck's 10 makes it (12,
    // 2, 0).
    ExpectNear(crate.position(), {12, 2, 0});
    ExpectNear(crate.forward(), {1, 0, 0});
    // The same path backwards: the offset from the truck is (0, 0, -4), undoing the turn gives (4,
    // 0, 0), and halving for the scale leaves (2, 0, 0).
    crate.SetPosition({10, 0, -4});
    ExpectNear(crate.localPosition(), {2, 0, 0});
}

TEST(TransformTest, ReparentingKeepsTheWorldPlacementAndTheChildOrder) {
    World world;
    Transform& stack = world.CreateObject("Stack").transform();
    stack.SetLocalPosition({3, 1, 0});
    stack.SetLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    Transform& bale = world.CreateObject("Bale").transform();
    bale.SetLocalPosition({1, 2, 3});
    Transform& other = world.CreateObject("Other", &stack).transform();

    // Without a second argument the world position is kept, so the local one has to change to
    // offset the stack's shift and 45 degree turn. The bale joins behind Other, which was already
    // a child.
    bale.SetParent(&stack);
    ExpectNear(bale.position(), {1, 2, 3});
    EXPECT_EQ(stack.GetChild(0), &other);
    EXPECT_EQ(stack.GetChild(1), &bale);

    bale.SetParent(nullptr, false);
    EXPECT_EQ(stack.childCount(), 1);
    EXPECT_EQ(bale.parent(), nullptr);

    // Other is still a child of Stack, so accepting this would make each the ancestor of the
    // other. The call leaves Stack at the root.
    stack.SetParent(&other);  // a loop is refused
    EXPECT_EQ(stack.parent(), nullptr);
}

// A quaternion and its negation describe the same rotation, so the sign of the dot product is
// dropped. For unit quaternions the dot is the cosine of half the angle between them, so 1e-5 lets
// through about half a degree.
void ExpectSameRotation(glm::quat actual, glm::quat expected) {
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f);
}

TEST(TransformTest, UnderATiltedScaledParentTheWorldPlacementIsKept) {
    World world;
    Transform& cart = world.CreateObject("Cart").transform();
    cart.SetLocalPosition({2, 1, -3});
    cart.SetLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)) *
                          glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)));
    // Unequal scales on a tilted parent are the hard case: the axes of the crate don't line up
    // with those of the cart, so dividing scales axis by axis would not be enough in general.
    cart.SetLocalScale({2.0f, 0.5f, 4.0f});
    Transform& crate = world.CreateObject("Crate").transform();
    crate.SetLocalPosition({1, 2, 3});
    crate.SetLocalRotation(glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 0, 1)));
    // Taken as a copy while the crate has no parent, when its local rotation is also its world
    // rotation; reparenting may rewrite the local value.
    glm::quat facing = crate.localRotation();

    crate.SetParent(&cart);
    ExpectNear(crate.position(), {1, 2, 3});
    ExpectNear(crate.lossyScale(), {1, 1, 1});
    ExpectSameRotation(crate.rotation(), facing);

    glm::quat turned = glm::angleAxis(glm::radians(-20.0f), glm::vec3(0, 1, 0)) *
                       glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 0, 1));
    crate.SetRotation(turned);
    ExpectSameRotation(crate.rotation(), turned);

    // Leaving the cart must give back unit scale and the rotation set while under it, so nothing
    // of the cart's stretch may stick to the crate.
    crate.SetParent(nullptr);
    ExpectNear(crate.position(), {1, 2, 3});
    ExpectNear(crate.localScale(), {1, 1, 1});
    ExpectSameRotation(crate.localRotation(), turned);
}

TEST(TransformTest, ChildrenLeavingInTurnKeepTheOrderOfTheRest) {
    World world;
    Transform& pile = world.CreateObject("Pile").transform();
    Transform& away = world.CreateObject("Player").transform();
    // All eight objects share one name, so only their addresses tell them apart.
    std::vector<Transform*> money;
    money.reserve(8);
    for (int i = 0; i < 8; ++i) money.push_back(&world.CreateObject("Money", &pile).transform());
    auto childrenOf = [](const Transform& parent) {
        std::vector<Transform*> children;
        children.reserve(static_cast<std::size_t>(parent.childCount()));
        for (int i = 0; i < parent.childCount(); ++i) children.push_back(parent.GetChild(i));
        return children;
    };
    money[0]->SetParent(&away);
    money[3]->SetParent(&away);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(childrenOf(pile),
              (std::vector{money[1], money[2], money[4], money[5], money[6], money[7]}));
    for (int i : {1, 2, 5, 6}) money[static_cast<std::size_t>(i)]->SetParent(&away);
    // Added after six of the eight have left: it must land behind money[7], not in a place that
    // one of them vacated.
    Transform& added = world.CreateObject("Money", &pile).transform();
    EXPECT_EQ(childrenOf(pile), (std::vector{money[4], money[7], &added}));
    money[7]->SetParent(&away);
    EXPECT_EQ(childrenOf(pile), (std::vector{money[4], &added}));
    EXPECT_EQ(childrenOf(away),
              (std::vector{money[0], money[3], money[1], money[2], money[5], money[6], money[7]}));
    // Destroyed objects are checked for only after the next step, and the two leave from the
    // middle of the list, so the other five must close up in order.
    world.Destroy(money[3]->gameObject());
    world.Destroy(money[5]->gameObject());
    world.Step(0.02f);
    EXPECT_EQ(childrenOf(away), (std::vector{money[0], money[1], money[2], money[6], money[7]}));
}

TEST(TransformTest, AnInactiveParentHidesItsChildren) {
    World world;
    GameObject& area = world.CreateObject("Area");
    GameObject& gate = world.CreateObject("Gate", &area.transform());
    area.SetActive(false);
    EXPECT_TRUE(gate.activeSelf());
    EXPECT_FALSE(gate.activeInHierarchy());
    // Nothing calls SetActive on the gate: its own flag stayed true, so leaving the inactive area
    // is enough to make it active again.
    gate.transform().SetParent(nullptr);
    EXPECT_TRUE(gate.activeInHierarchy());
}

}  // namespace
