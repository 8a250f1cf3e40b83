// Animator parameters by name.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/World.h"

namespace {

// A name holds one current value, so the last write wins: "AS" is set to 3 and then to 1, while
// the write to "Other" between the two leaves it alone.
TEST(AnimatorTest, KeepsIntegersAndBooleansByName) {
    World world;
    Animator& anim = world.CreateObject("Farmer").AddComponent<Animator>();
    // Reading a name before its first write gives 0 or false.
    EXPECT_EQ(anim.GetInteger("AS"), 0);  // never set
    EXPECT_FALSE(anim.GetBool("Go"));

    anim.SetInteger("AS", 3);
    anim.SetInteger("Other", 7);
    anim.SetInteger("AS", 1);
    anim.SetBool("Go", true);
    EXPECT_EQ(anim.GetInteger("AS"), 1);
    EXPECT_EQ(anim.GetInteger("Other"), 7);
    EXPECT_TRUE(anim.GetBool("Go"));
    EXPECT_FALSE(anim.GetBool("AS"));  // integers and booleans are apart
    anim.SetBool("Go", false);
    EXPECT_FALSE(anim.GetBool("Go"));
}

}  // namespace
