// Ambient motion: the oscillator's swing on the game clock and its spin, the siren's phases on
// its own copy of the light material, effects that remove themselves, and the hay field's tufts
// that rise with its producer's count.
#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/render/MeshRenderer.h"
#include "game/feedback/CropGrowth.h"
#include "game/feedback/DestroyAfterStart.h"
#include "game/feedback/Oscillator.h"
#include "game/feedback/SirenAnim.h"
#include "tests/game/GameTest.h"

namespace {

const glm::vec3 START{2, 1, 3};

class AmbientMotionTest : public GameTest {
protected:
    Oscillator& MakeOscillator(float period, bool moveOnce = false) {
        Oscillator* oscillator = nullptr;
        world.Build([&] {
            GameObject& prop = world.CreateObject("Prop");
            prop.transform().SetLocalPosition(START);
            oscillator = &prop.AddComponent<Oscillator>();
            oscillator->movementVector = {0, 1, 0};
            oscillator->positionPeriod = period;
            oscillator->moveOnce = moveOnce;
        });
        return *oscillator;
    }
    glm::vec3 Where(const Oscillator& oscillator) const {
        return oscillator.transform().localPosition();
    }
};

struct SwingCase {
    float frame;  // chosen so that the frames land on the time
    int frames;
    float height;  // above the starting place
};

class SwingTest : public AmbientMotionTest, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(SwingTest, ASwingOfPeriodThreeStartsInTheMiddleAndGoesUpFirst) {
    const SwingCase& swing = GetParam();
    Oscillator& oscillator = MakeOscillator(3.0f);
    for (int i = 0; i < swing.frames; ++i) world.Step(swing.frame);
    EXPECT_NEAR(Where(oscillator).y, START.y + swing.height, 1e-4f);
    EXPECT_EQ(Where(oscillator).x, START.x);
    EXPECT_EQ(Where(oscillator).z, START.z);
}

INSTANTIATE_TEST_SUITE_P(Times, SwingTest,
                         ::testing::Values(SwingCase{1e-6f, 1, 0.5f},       // t = 0
                                           SwingCase{0.025f, 30, 1.0f},     // t = 0.75: the top
                                           SwingCase{0.025f, 90, 0.0f},     // t = 2.25: the bottom
                                           SwingCase{0.025f, 120, 0.5f},    // t = 3: the middle
                                           SwingCase{0.025f, 150, 1.0f}));  // and up again

TEST_F(AmbientMotionTest, PeriodZeroNeitherMovesNorStopsButTheSpinRuns) {
    Oscillator& oscillator = MakeOscillator(0.0f, true);
    oscillator.enableRotation = true;
    oscillator.rotationVector = {0, 1, 0};  // 3 degrees a second about its own up
    Seconds(2.0f);
    EXPECT_EQ(Where(oscillator), START);
    EXPECT_TRUE(oscillator.enabled());
    glm::vec3 facing = oscillator.transform().localRotation() * glm::vec3(0, 0, 1);
    float six = glm::radians(6.0f);
    EXPECT_NEAR(facing.x, std::sin(six), 1e-4f);
    EXPECT_NEAR(facing.y, 0.0f, 1e-5f);
    EXPECT_NEAR(facing.z, std::cos(six), 1e-4f);
}

TEST_F(AmbientMotionTest, MoveOnceRestsAtTheFarEndOnceASampleLandsThere) {
    Oscillator& oscillator = MakeOscillator(3.0f, true);
    for (int i = 0; i < 30; ++i) world.Step(0.025f);  // t = 0.75
    EXPECT_FALSE(oscillator.enabled());
    for (int i = 0; i < 40; ++i) world.Step(0.025f);
    EXPECT_NEAR(Where(oscillator).y, START.y + 1.0f, 1e-5f);
}

TEST_F(AmbientMotionTest, MoveOnceSwingsOnWhenNoSampleLandsCloseToTheFarEnd) {
    // Frames of 0.02 s sample 0.74 and 0.76 s, both too far from the top at 0.75 s.
    Oscillator& oscillator = MakeOscillator(3.0f, true);
    Seconds(2.0f);
    EXPECT_TRUE(oscillator.enabled());
    EXPECT_LT(Where(oscillator).y, START.y + 0.9f);
}

TEST_F(AmbientMotionTest, TheSirenFlashesItsOwnCopyOfTheLightMaterial) {
    auto body = std::make_shared<Material>(Material{"Body", {1, 1, 1, 1}});
    auto light = std::make_shared<Material>(Material{"Light", {1, 1, 0, 1}});
    MeshRenderer* siren = nullptr;
    MeshRenderer* other = nullptr;
    world.Build([&] {
        GameObject& truck = world.CreateObject("Siren");
        siren = &truck.AddComponent<MeshRenderer>();
        siren->sharedMaterials = {body, light};
        truck.AddComponent<SirenAnim>().animTime = 0.5f;
        other = &world.CreateObject("Lamp").AddComponent<MeshRenderer>();
        other->sharedMaterials = {body, light};
    });
    const glm::vec4 yellow{1, 1, 0, 1}, black{0, 0, 0, 1}, red{1, 0, 0, 1};
    for (glm::vec4 expected : {yellow, black, red, black, red}) {
        Seconds(0.25f);  // the middle of each phase
        EXPECT_EQ(siren->ColorOf(1), expected) << "at " << world.time().time;
        Seconds(0.25f);
    }
    EXPECT_EQ(other->ColorOf(1), yellow);
    EXPECT_EQ(light->mainColor, yellow);
    EXPECT_EQ(siren->ColorOf(0), glm::vec4(1, 1, 1, 1));

    // A siren whose renderer is taken away stops flashing instead of painting a freed light.
    world.Destroy(*siren);
    Seconds(2.0f);
    EXPECT_EQ(world.Find("Siren")->GetComponent<MeshRenderer>(), nullptr);
}

TEST_F(AmbientMotionTest, AnEffectRemovesItselfAfterItsTime) {
    Ref<GameObject> effect;
    world.Build([&] {
        GameObject& puff = world.CreateObject("Puff");
        world.CreateObject("Spark", &puff.transform());
        puff.AddComponent<DestroyAfterStart>().destroyTime = 1.5f;
        effect = puff;
    });
    Seconds(1.48f);
    EXPECT_TRUE(effect);
    Frames(1);
    EXPECT_FALSE(effect);
    EXPECT_EQ(world.Find("Spark"), nullptr);
}

}  // namespace

// The field of four tufts beside a producer holding at most eight bales: each tuft stands for
// two bales, the one in growth partly grown.
TEST_F(AmbientMotionTest, TheHayFieldsTuftsRiseInTurnAsTheProducersCountRises) {
    CropGrowth* field = nullptr;
    ProduceObject* producer = nullptr;
    world.Build([&] {
        GameObject& made = world.CreateObject("HayProducer");
        producer = &made.AddComponent<ProduceObject>();
        producer->maxProduct = 8;
        producer->SetEnabled(false);
        field = &world.CreateObject("HayField").AddComponent<CropGrowth>();
        field->producer = *producer;
        for (int i = 0; i < 4; ++i) field->tufts.emplace_back(world.CreateObject("Tuft"));
    });
    const struct {
        int bales;
        std::array<float, 4> heights;
    } CASES[] = {{0, {0.25f, 0.25f, 0.25f, 0.25f}},
                 {3, {1.0f, 0.625f, 0.25f, 0.25f}},
                 {4, {1.0f, 1.0f, 0.25f, 0.25f}},
                 {8, {1.0f, 1.0f, 1.0f, 1.0f}},
                 {2, {1.0f, 0.25f, 0.25f, 0.25f}}};
    for (const auto& step : CASES) {
        producer->productList.clear();
        for (int i = 0; i < step.bales; ++i)
            producer->productList.emplace_back(world.CreateObject("HayBale"));
        Frames(1);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(field->tufts[i]->transform().localScale().y, step.heights[i])
                << step.bales << " bales, tuft " << i;
    }
}
