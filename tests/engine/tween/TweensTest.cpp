// Tweens: their paths and end values, their timing on game time, completion and step
// callbacks, and their end with their target.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace {

// At this length a tween of 0.1 s takes 5 frames and one of 0.3 s takes 15; the frame counts in
// the tests rest on that.
constexpr float FRAME = 0.02f;

class TweensTest : public ::testing::Test {
protected:
    TweensTest() { Log::SetConsole(false); }
    void Frames(int count, float frame = FRAME) {
        for (int i = 0; i < count; ++i) world.Step(frame);
    }
    // Declared first because tweens and bale are references obtained from it, and members are
    // initialised in this order. Time passes only in Step, so each test decides how long its
    // frames are.
    World world;
    Tweens& tweens = Tweens::Of(world);
    GameObject& bale = world.CreateObject("Bale");
};

struct JumpCase {
    int jumps;
    float power;
    glm::vec3 target;
};

class JumpArcTest : public TweensTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpArcTest, EndsOnTargetAfterHopsThatPeakAtThePower) {
    const JumpCase& jump = GetParam();
    bale.transform().SetLocalPosition({1.0f, 0.0f, -1.0f});
    tweens.LocalJump(bale.transform(), jump.target, jump.power, jump.jumps, 0.3f);

    // Fine frames, so that the sampled peaks lie close to the true ones.
    std::vector<float> heights;
    // 310 frames of 1 ms run 10 ms past the jump's 0.3 s, so rounding in the summed time cannot
    // leave it unfinished.
    for (int i = 0; i < 310; ++i) {
        world.Step(0.001f);
        heights.push_back(bale.transform().localPosition().y);
    }
    // A peak is a sample above the one before it and not below the one after it. The >= counts a
    // flat top of two equal samples once. The level stretch after the landing adds nothing, since
    // no sample there rises above its predecessor.
    int peaks = 0;
    for (std::size_t i = 1; i + 1 < heights.size(); ++i)
        if (heights[i] > heights[i - 1] && heights[i] >= heights[i + 1]) ++peaks;

    EXPECT_EQ(bale.transform().localPosition(), jump.target);
    EXPECT_EQ(peaks, jump.jumps);
    // Start and targets all lie at height 0, so the highest sample is the power itself, apart from
    // the little that sampling misses.
    EXPECT_NEAR(*std::max_element(heights.begin(), heights.end()), jump.power, 1e-3f);
    EXPECT_EQ(tweens.runningCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Hops, JumpArcTest,
                         ::testing::Values(JumpCase{1, 1.0f, {0.0f, 0.0f, 2.0f}},
                                           JumpCase{2, 1.0f, {3.0f, 0.0f, 0.5f}},
                                           JumpCase{1, 2.5f, {0.0f, 0.0f, 0.0f}}));

TEST_F(TweensTest, AJumpCoversTheWayAlongAStraightLineSeenFromAbove) {
    tweens.LocalJump(bale.transform(), {2.0f, 0.0f, 4.0f}, 1.0f, 1, 0.3f);
    for (int i = 0; i < 15; ++i) {
        world.Step(FRAME);
        glm::vec3 p = bale.transform().localPosition();
        // The way leads from the origin to x = 2, z = 4, so z is twice x at each point of it,
        // whatever speed the ease gives.
        EXPECT_NEAR(p.z, 2.0f * p.x, 1e-5f);
        EXPECT_GE(p.x, 0.0f);
        EXPECT_LE(p.x, 2.0f);
    }
}

TEST_F(TweensTest, StartsInTheFrameAfterItWasMadeAndEndsAfterItsGameTime) {
    int completions = 0;
    tweens.Scale(bale.transform(), glm::vec3(2.0f), 0.3f).OnComplete([&] { ++completions; });
    world.time().timeScale = 0.5f;  // 0.3 s of game time take 30 frames of 0.02 s

    world.Step(FRAME);  // the tween was made before this frame: it moves already
    EXPECT_GT(bale.transform().localScale().x, 1.0f);
    // With the frame above this makes 29 of the 30, so the tween has to be just short of its end.
    Frames(28);
    EXPECT_EQ(completions, 0);
    EXPECT_LT(bale.transform().localScale().x, 2.0f);
    world.Step(FRAME);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(bale.transform().localScale(), glm::vec3(2.0f));
    // Frames after the end show that the completion runs once and is not repeated.
    Frames(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweensTest, ATweenThatOnlyLandsKeepsItsTimingAndWritesNothingOnTheWay) {
    // Side by side with the same tweens seen: the same frame ends them, with the same values.
    GameObject& seen = world.CreateObject("Seen");
    const glm::vec3 start{1.0f, 0.0f, 0.0f};
    bale.transform().SetLocalPosition(start);
    seen.transform().SetLocalPosition(start);
    int completions = 0;
    int steps = 0;
    // 0.1 s is 5 frames. During the first 4 the tweens with LandOnly write nothing and call no
    // step, while their twins on the other object move. The fifth writes the end values, calls the
    // step and then has completed.
    tweens.LocalJump(bale.transform(), {3.0f, 0.0f, 1.0f}, 1.0f, 1, 0.1f)
        .LandOnly()
        .OnComplete([&] { ++completions; })
        .OnStep([&] { ++steps; });
    tweens.LocalRotate(bale.transform(), glm::vec3(0.0f, 90.0f, 0.0f), 0.1f).LandOnly();
    tweens.LocalJump(seen.transform(), {3.0f, 0.0f, 1.0f}, 1.0f, 1, 0.1f);
    tweens.LocalRotate(seen.transform(), glm::vec3(0.0f, 90.0f, 0.0f), 0.1f);
    Frames(4);
    EXPECT_EQ(bale.transform().localPosition(), start);
    // The constructor takes w first, so this is the identity, the rotation the bale began with.
    EXPECT_EQ(bale.transform().localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_NE(seen.transform().localPosition(), start);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(steps, 0);
    world.Step(FRAME);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(steps, 1) << "one step, at the landing";
    EXPECT_EQ(bale.transform().localPosition(), seen.transform().localPosition());
    EXPECT_EQ(bale.transform().localRotation(), seen.transform().localRotation());
    EXPECT_EQ(tweens.runningCount(), 0);
}

// Makes a tween from inside a frame. The flag limits this to the first Update; without it each
// frame would start another tween on the same scale.
class StartsInUpdate : public Component {
public:
    void Update() override {
        if (started) return;
        started = true;
        Tweens::Of(world()).Scale(transform(), glm::vec3(2.0f), 0.1f).SetEase(Ease::Linear);
    }
    bool started = false;
};

TEST_F(TweensTest, ATweenMadeDuringAFrameWaitsForTheNextOne) {
    bale.AddComponent<StartsInUpdate>();
    world.Step(FRAME);  // the component starts and makes its tween in its first Update
    EXPECT_EQ(bale.transform().localScale(), glm::vec3(1.0f));
    world.Step(FRAME);
    // One frame of five on a linear ease: 1 + (2 - 1) * 0.02 / 0.1 = 1.2. Had the tween already
    // moved in the frame that made it, this would be 1.4.
    EXPECT_NEAR(bale.transform().localScale().x, 1.2f, 1e-5f);
}

TEST_F(TweensTest, RotationScaleAndSlideFollowTheirEaseToTheirEnds) {
    GameObject& dialog = world.CreateObject("Dialog");
    Image* panel = nullptr;
    world.Build([&] { panel = &dialog.AddComponent<Image>(); });
    panel->position = {100.0f, 200.0f};
    bale.transform().SetLocalRotation(glm::quat(glm::radians(glm::vec3(0.0f, 30.0f, 0.0f))));

    tweens.LocalRotate(bale.transform(), glm::vec3(0.0f, 90.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    tweens.Scale(dialog.transform(), glm::vec3(0.0f), 1.0f).SetEase(Ease::Linear);
    tweens.Slide(*panel, {300.0f, 200.0f}, 1.0f);  // the default ease: out-quad

    Frames(25);  // half the time
    // Half way from 30 to 90 degrees is 60, which shows that the turn starts from the rotation
    // found and not from 0.
    EXPECT_NEAR(glm::degrees(glm::eulerAngles(bale.transform().localRotation()).y), 60.0f, 1e-3f);
    EXPECT_NEAR(dialog.transform().localScale().x, 0.5f, 1e-5f);
    // Out-quad at half the time gives 1 - (1 - 0.5)^2 = 0.75 of the way, so the panel stands at
    // 250.
    EXPECT_NEAR(panel->position.x, 100.0f + 200.0f * 0.75f, 1e-3f);

    Frames(25);
    EXPECT_EQ(bale.transform().localRotation(), glm::quat(glm::radians(glm::vec3(0, 90, 0))));
    EXPECT_EQ(dialog.transform().localScale(), glm::vec3(0.0f));
    EXPECT_EQ(panel->position, glm::vec2(300.0f, 200.0f));
}

TEST_F(TweensTest, ARotationTurnsTheShortWayRound) {
    // The quaternions for 170 and -170 degrees have a negative dot product. A blend that did not
    // flip the sign of one of them would turn the long way.
    bale.transform().SetLocalRotation(glm::angleAxis(glm::radians(170.0f), glm::vec3(0, 1, 0)));
    glm::quat target = glm::angleAxis(glm::radians(-170.0f), glm::vec3(0, 1, 0));
    tweens.LocalRotate(bale.transform(), target, 1.0f).SetEase(Ease::Linear);
    Frames(25);
    // Through 180 degrees (20 degrees of turn), not back through 0 (340 degrees).
    glm::vec3 forward = bale.transform().localRotation() * glm::vec3(0, 0, 1);
    // Turned by 180 degrees about y, (0, 0, 1) points to -z; at 0 degrees this z would be +1.
    EXPECT_NEAR(forward.z, -1.0f, 1e-4f);
}

TEST_F(TweensTest, ATweenEndsWithItsTargetWithoutItsCallback) {
    int completions = 0;
    tweens.LocalJump(bale.transform(), {0, 0, 2}, 1.0f, 1, 0.3f).OnComplete([&] { ++completions; });
    GameObject& pack = world.CreateObject("Pack");
    tweens.Scale(pack.transform(), glm::vec3(3.0f), 0.3f).OnComplete([&] { ++completions; });
    Frames(5);
    // After 5 of 15 frames both tweens are still under way. The bale's has to end silently while
    // the pack's runs on. The reference bale must not be used after this.
    world.Destroy(bale);
    Frames(20);
    EXPECT_EQ(completions, 1);  // the pack's only
    EXPECT_EQ(tweens.runningCount(), 0);
}

TEST_F(TweensTest, AnInactiveTargetMovesOnAndTheTweenMadeLastWritesLast) {
    // A product put away inactive still lands, and its callback comes.
    bool landed = false;
    tweens.LocalJump(bale.transform(), {0, 0, 2}, 1.0f, 1, 0.1f).OnComplete([&] { landed = true; });
    bale.SetActive(false);
    GameObject& pack = world.CreateObject("Pack");
    tweens.Scale(pack.transform(), glm::vec3(2.0f), 0.1f).SetEase(Ease::Linear);
    // Both tweens find the scale at 1, as no frame has run between them. After two of five frames
    // this one is at 1 + 2 * 0.4 = 1.8, and that value has to be the one left standing.
    tweens.Scale(pack.transform(), glm::vec3(3.0f), 0.1f).SetEase(Ease::Linear);
    Frames(2);  // 0.04 s of the way: the earlier would write 1.4, the later 1.8
    EXPECT_NEAR(pack.transform().localScale().x, 1.8f, 1e-4f);
    Frames(5);
    EXPECT_TRUE(landed);
    EXPECT_EQ(bale.transform().localPosition(), glm::vec3(0, 0, 2));
    EXPECT_EQ(pack.transform().localScale(), glm::vec3(3.0f));
}

TEST_F(TweensTest, ACallbackMayDestroyItsTargetAndStartTheNextTween) {
    GameObject& money = world.CreateObject("Money");
    GameObject& next = world.CreateObject("Next");
    bool nextDone = false;
    // The callback removes the object whose tween is just completing and adds a tween while the
    // tweens are being worked through, so neither may upset that pass.
    tweens.LocalJump(money.transform(), {0, 1, 0}, 1.0f, 2, 0.1f).OnComplete([&] {
        world.Destroy(money);
        tweens.Scale(next.transform(), glm::vec3(2.0f), 0.1f).OnComplete([&] { nextDone = true; });
    });
    Frames(5);
    EXPECT_EQ(world.Find("Money"), nullptr);
    // The finished jump no longer counts; the one left is the scale tween made in its callback,
    // which the next five frames complete.
    EXPECT_EQ(tweens.runningCount(), 1);
    Frames(5);
    EXPECT_TRUE(nextDone);
    EXPECT_EQ(next.transform().localScale(), glm::vec3(2.0f));
}

TEST_F(TweensTest, AFailingCallbackIsOneErrorLineAndTheOthersGoOn) {
    Log::Capture capture;
    bool otherDone = false;
    tweens.Scale(bale.transform(), glm::vec3(2.0f), 0.1f).OnComplete([] {
        // The exception must not leave the frame. It becomes a log line with the target's name and
        // the message, and the crate's tween, due in the same frame, still completes.
        throw std::runtime_error("no wallet");
    });
    tweens.Scale(world.CreateObject("Crate").transform(), glm::vec3(2.0f), 0.1f).OnComplete([&] {
        otherDone = true;
    });
    Frames(6);
    EXPECT_TRUE(otherDone);
    // An assertion and not an expectation, because the next line reads element 0.
    ASSERT_EQ(capture.Matching("tween").size(), 1u);
    EXPECT_EQ(capture.Matching("tween")[0].text,
              "The completion of a tween on 'Bale' failed: no wallet");
}

TEST_F(TweensTest, AStepCallbackFollowsEveryValueSetAndStopsWithTheTweenOrItsTarget) {
    std::vector<float> seen;
    tweens.Scale(bale.transform(), glm::vec3(2.0f), 0.1f).SetEase(Ease::Linear).OnStep([&] {
        seen.push_back(bale.transform().localScale().x);
    });
    GameObject& pack = world.CreateObject("Pack");
    int packSteps = 0;
    tweens.Scale(pack.transform(), glm::vec3(2.0f), 0.1f).OnStep([&] { ++packSteps; });
    Frames(2);
    world.Destroy(pack);  // it goes at the end of the next frame, which still moves it
    Frames(8);
    ASSERT_EQ(seen.size(), 5u) << "one step per frame of the way, the last included";
    // The values run 1.2, 1.4 and so on to 2.0, so each step sees what was written in its own
    // frame.
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_NEAR(seen[i], 1.2f + 0.2f * static_cast<float>(i), 1e-4f) << i;
    // Two steps before Destroy and one in the frame that removes the pack.
    EXPECT_EQ(packSteps, 3);
}

TEST_F(TweensTest, AFailingStepIsOneErrorLineAndTheTweenGoesOn) {
    Log::Capture capture;
    bool thrown = false;
    tweens.Scale(bale.transform(), glm::vec3(2.0f), 0.1f).OnStep([&] {
        // The exchange returns the old flag and sets it, so the first step throws and the later
        // ones do not.
        if (!std::exchange(thrown, true)) throw std::runtime_error("no dialog");
    });
    Frames(6);
    EXPECT_EQ(bale.transform().localScale(), glm::vec3(2.0f));
    ASSERT_EQ(capture.Matching("tween").size(), 1u);
    EXPECT_EQ(capture.Matching("tween")[0].text, "A step of a tween on 'Bale' failed: no dialog");
}

TEST_F(TweensTest, FinishedTweensAreReusedWithoutTheirOldCallbacks) {
    int first = 0;
    // 0.02 s is a single frame, so this tween is over and free for reuse before the next one is
    // made.
    tweens.Scale(bale.transform(), glm::vec3(2.0f), 0.02f).OnComplete([&] { ++first; });
    Frames(2);
    tweens.Scale(bale.transform(), glm::vec3(4.0f), 0.02f);
    Frames(2);
    // A count of 2 would mean that the second tween had inherited the first one's callback.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(bale.transform().localScale(), glm::vec3(4.0f));
}

}  // namespace
