// The first-run camera tour and the guide arrow as the player's hand-offs drive them: which
// view the screen shows and when, with its caption, when the player may walk, where the arrow
// points, and the end of the tour with its saved key.
//
// [SECTION] index
// - The fixture: the first line's stations, the tour cameras and the arrow
// - The tour's views and their captions as pick-ups and deliveries come
// - The end of the tour, and a start with the tour done
// - What workers and a full stack tell the tour
// - The arrow
#include <string>
#include <utility>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "game/flow/SaveKeys.h"
#include "game/guidance/GuideArrow.h"
#include "game/guidance/TutorialCams.h"
#include "game/player/PlayerMove.h"
#include "tests/game/GameTest.h"

namespace {

// Where the stations of the chain stand, far enough apart that their triggers do not touch.
const glm::vec3 HAY_AT{0, 0, 0};
const glm::vec3 HAY_STATION_AT{10, 0, 0};
const glm::vec3 CRATES_AT{20, 0, 0};
const glm::vec3 PACKS_AT{30, 0, 0};
const glm::vec3 TRUCK_AT{40, 0, 0};
const glm::vec3 AWAY{0, 0, -50};

// One stretch of time in which the screen showed one camera.
struct Shown {
    std::string camera;
    double from;
    double to;
};

class TutorialTourTest : public GameTest {
protected:
    // The farm's tour pieces: the player with its camera and carrier, the seven tour views, the
    // arrow with its seven targets and the tour. Built as one scene; the tour's clock starts now.
    void MakeTour(bool worker = false) {
        player = &MakeCarrier(AWAY, false, {3, 3, 3});
        if (worker) this->worker = &MakeCarrier(AWAY, true, {3, 3, 3});
        world.Build([&] {
            move = &player->gameObject().AddComponent<PlayerMove>();
            arrow = &world.CreateObject("Arrow").AddComponent<GuideArrow>();
            for (int i = 0; i < 7; ++i)
                arrow->followObjects.emplace_back(world.CreateObject("Target" + std::to_string(i)));
            GameObject& tourObject = world.CreateObject("Tour");
            tour = &tourObject.AddComponent<TutorialCams>();
            for (int i = 0; i < 8; ++i) {
                GameObject& cam = world.CreateObject("Cam" + std::to_string(i));
                VirtualCamera& camera = cam.AddComponent<VirtualCamera>();
                camera.priority = i == 0 ? 0 : 10;
                cam.SetActive(i == 0);
                tour->cams.emplace_back(cam);
            }
            tour->playerMove = *move;
            tour->caption = world.CreateObject("Caption").AddComponent<Text>();
            for (int i = 0; i < 8; ++i) tour->captions.push_back("Caption" + std::to_string(i));
            player->tutorialCams = *tour;
            player->arrow = *arrow;
            if (this->worker) {
                this->worker->tutorialCams = *tour;
                this->worker->arrow = *arrow;
            }
        });
    }

    std::string ShownNow() {
        VirtualCamera* live = CameraBrain::Of(world).live();
        return live ? live->gameObject().name : "none";
    }

    // Steps the world, writing down each change of the camera shown.
    void Watch(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / FRAME));
        for (int i = 0; i < frames; ++i) {
            world.Step(FRAME);
            double now = world.time().time;
            std::string camera = ShownNow();
            if (shown.empty() || shown.back().camera != camera) shown.push_back({camera, now, now});
            shown.back().to = now;
        }
    }

    // The cameras shown since the last call, in order.
    std::vector<std::string> Views() {
        std::vector<std::string> names;
        for (const Shown& stretch : shown) names.push_back(stretch.camera);
        shown.erase(shown.begin(), shown.end() - (shown.empty() ? 0 : 1));
        return names;
    }

    void MoveTo(PlayerCarry& carrier, glm::vec3 at) { carrier.transform().SetLocalPosition(at); }

    void SkipOpening() {
        Watch(5.2f);
        Views();
    }

    PlayerCarry* player = nullptr;
    PlayerCarry* worker = nullptr;
    PlayerMove* move = nullptr;
    GuideArrow* arrow = nullptr;
    TutorialCams* tour = nullptr;
    std::vector<Shown> shown;
};

TEST_F(TutorialTourTest, AFreshTourHoldsThePlayerAndShowsTheOpeningView) {
    MakeTour();
    double freedAt = -1.0;
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(move->isEnable, freedAt >= 0.0);
        Watch(FRAME);
        if (move->isEnable && freedAt < 0.0) freedAt = world.time().time;
    }
    EXPECT_NEAR(freedAt, 5.1, 1e-4);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].camera, "Cam0");
    EXPECT_EQ(shown[1].camera, "Cam1");
    EXPECT_NEAR(shown[1].from, 0.5, 1e-4);
    EXPECT_NEAR(shown[2].from, 3.0, 1e-4);
    EXPECT_EQ(shown[2].camera, "Cam0");
    EXPECT_EQ(arrow->_index, 0);
}

TEST_F(TutorialTourTest, EachViewShowsItsCaptionUntilThePlayerMayWalkAgain) {
    ProduceObject& hay = MakeProducer("HayProducer", HAY_AT, 12);
    MakeTour();
    const Text& caption = *tour->caption;
    Watch(0.4f);
    EXPECT_EQ(caption.text, "") << "before the opening view";
    Watch(0.2f);
    EXPECT_EQ(caption.text, "Caption1");
    Watch(4.4f);  // 5.0 s: the player's camera is back, the player still held
    EXPECT_FALSE(move->isEnable);
    EXPECT_EQ(caption.text, "Caption1");
    Watch(0.2f);
    EXPECT_TRUE(move->isEnable);
    EXPECT_EQ(caption.text, "") << "gone as the player walks";

    hay.SpawnAfterPermit();
    MoveTo(*player, HAY_AT);
    Watch(0.1f);
    EXPECT_EQ(caption.text, "Caption2") << "the view after a hay pick-up";
}

TEST_F(TutorialTourTest, TenPickUpsInARowShowTheHayViewOnce) {
    ProduceObject& hay = MakeProducer("HayProducer", HAY_AT, 12);
    MakeTour();
    player->maximumProducts[ProducerKind::Hay] = 20;
    SkipOpening();
    for (int i = 0; i < 10; ++i) hay.SpawnAfterPermit();
    MoveTo(*player, HAY_AT);
    Watch(1.0f);  // ten bales at one per 0.06 s
    EXPECT_GE(player->hayProductList.size(), 10u);
    Watch(5.0f);
    EXPECT_EQ(Views(), (std::vector<std::string>{"Cam0", "Cam2", "Cam0"}));
    // The view came with the first bale and lasted its 2.5 s, not from the last one.
    EXPECT_NEAR(shown.back().from - 2.5, 5.2, 0.05);
    EXPECT_TRUE(move->isEnable);
}

TEST_F(TutorialTourTest, HayUpDownUpReplaysEachViewAndMovesTheArrowOnAndBack) {
    ProduceObject& hay = MakeProducer("HayProducer", HAY_AT, 3);
    MakeStation("MilkCrateProducer", HAY_STATION_AT, 10);
    MakeTour();
    SkipOpening();
    hay.SpawnAfterPermit();

    std::vector<int> indices;
    for (glm::vec3 at : {HAY_AT, HAY_STATION_AT, HAY_AT}) {
        MoveTo(*player, at);
        Watch(0.1f);
        indices.push_back(arrow->_index);
        MoveTo(*player, AWAY);
        Watch(5.0f);
    }
    EXPECT_EQ(indices, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(Views(),
              (std::vector<std::string>{"Cam0", "Cam2", "Cam0", "Cam3", "Cam0", "Cam2", "Cam0"}));
}

TEST_F(TutorialTourTest, DeliveriesInARowShowTheDeliveryViewOnce) {
    ProduceObject& crates = MakeProducer("MilkCrateProducer", CRATES_AT, 3);
    MakeStation("MilkPackProducer", PACKS_AT, 10);
    MakeTour();
    SkipOpening();
    for (int i = 0; i < 3; ++i) crates.SpawnAfterPermit();
    MoveTo(*player, CRATES_AT);
    Watch(0.5f);
    EXPECT_EQ(player->milkCrateList.size(), 3u);
    EXPECT_EQ(arrow->_index, 3);
    Watch(5.0f);
    MoveTo(*player, PACKS_AT);
    Watch(0.5f);
    EXPECT_TRUE(player->milkCrateList.empty());
    EXPECT_EQ(arrow->_index, 4);
    Watch(5.0f);
    EXPECT_EQ(Views(), (std::vector<std::string>{"Cam0", "Cam4", "Cam0", "Cam5", "Cam0"}));
    // The view came with the first crate and lasted its 2.5 s, not from the last one.
    EXPECT_NEAR(shown.back().from - 2.5, 10.7, 0.05);
}

TEST_F(TutorialTourTest, TheFirstPackDeliveryEndsTheTourForGood) {
    ProduceObject& packs = MakeProducer("MilkPackProducer", PACKS_AT, 3);
    TransportationManager& truck = MakeTruck(TRUCK_AT, 10);
    MakeTour();
    SkipOpening();
    packs.SpawnAfterPermit();
    MoveTo(*player, PACKS_AT);
    Watch(0.1f);
    EXPECT_EQ(arrow->_index, 5);
    Watch(5.0f);
    MoveTo(*player, TRUCK_AT);
    Watch(0.02f);
    ASSERT_EQ(truck.productList.size(), 1u);
    EXPECT_EQ(arrow->_index, 6);
    Ref<GuideArrow> arrowRef(arrow);
    Ref<TutorialCams> tourRef(tour);

    Watch(4.5f);
    EXPECT_FALSE(world.store().HasKey(SaveKeys::TUTORIAL));
    EXPECT_TRUE(arrowRef && tourRef);
    Watch(0.12f);
    EXPECT_EQ(world.store().GetString(SaveKeys::TUTORIAL, ""), "Tutorial");
    EXPECT_FALSE(arrowRef);
    EXPECT_FALSE(tourRef);
    EXPECT_FALSE(player->tutorialCams);
    EXPECT_TRUE(move->isEnable);
    EXPECT_EQ(Views(), (std::vector<std::string>{"Cam0", "Cam6", "Cam0", "Cam7", "Cam0"}));

    // Later hand-offs go on without a tour.
    packs.SpawnAfterPermit();
    MoveTo(*player, PACKS_AT);
    Watch(0.1f);
    EXPECT_EQ(player->milkPackList.size(), 1u);
}

TEST_F(TutorialTourTest, AStartWithTheTourDoneRemovesTourAndArrowAtOnce) {
    world.store().SetString(SaveKeys::TUTORIAL, "Tutorial");
    MakeTour();
    Ref<GuideArrow> arrowRef(arrow);
    Ref<TutorialCams> tourRef(tour);
    Watch(FRAME);
    EXPECT_FALSE(arrowRef);
    EXPECT_FALSE(tourRef);
    Watch(6.0f);
    EXPECT_TRUE(move->isEnable);
    EXPECT_EQ(Views(), (std::vector<std::string>{"Cam0"}));
}

TEST_F(TutorialTourTest, AWorkersHandOffsTellTheTourNothing) {
    MakeProducer("HayProducer", HAY_AT, 3);  // it fills itself, one bale a second
    MakeTour(true);
    SkipOpening();
    MoveTo(*worker, HAY_AT);
    Watch(0.2f);
    EXPECT_FALSE(worker->hayProductList.empty());
    EXPECT_EQ(arrow->_index, 0);
    Watch(3.0f);
    EXPECT_EQ(Views(), (std::vector<std::string>{"Cam0"}));

    // The worker left the flag alone: the player's first pick-up still shows its view.
    MoveTo(*worker, AWAY);
    MoveTo(*player, HAY_AT);
    Watch(0.2f);
    EXPECT_EQ(arrow->_index, 1);
    EXPECT_EQ(ShownNow(), "Cam2");
}

struct FullStackCase {
    ProducerKind kind;
    const char* producer;
    int arrowIndex;  // after the try
    const char* view;
};

class FullStackTest : public TutorialTourTest,
                      public ::testing::WithParamInterface<FullStackCase> {};

TEST_P(FullStackTest, OnlyAFullHayStackStillTellsTheTour) {
    const FullStackCase& full = GetParam();
    ProduceObject& producer = MakeProducer(full.producer, HAY_AT, 3);
    MakeTour();
    SkipOpening();
    producer.SpawnAfterPermit();
    player->maximumProducts[full.kind] = 1;
    Give(*player, full.kind, 1);
    std::size_t waiting = producer.productList.size();
    MoveTo(*player, HAY_AT);
    Watch(0.2f);
    EXPECT_EQ(player->ListOf(full.kind).size(), 1u);
    EXPECT_EQ(producer.productList.size(), waiting);
    EXPECT_EQ(arrow->_index, full.arrowIndex);
    EXPECT_EQ(ShownNow(), full.view);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FullStackTest,
    ::testing::Values(FullStackCase{ProducerKind::Hay, "HayProducer", 1, "Cam2"},
                      FullStackCase{ProducerKind::MilkCrate, "MilkCrateProducer", 0, "Cam0"},
                      FullStackCase{ProducerKind::MilkPack, "MilkPackProducer", 0, "Cam0"}));

TEST_F(TutorialTourTest, TheArrowPointsAtItsTargetEveryFrame) {
    MakeTour();
    arrow->transform().SetLocalPosition({0, 2, 0});
    auto pointsAt = [&](int target) {
        glm::vec3 to =
            arrow->followObjects[static_cast<std::size_t>(target)]->transform().position() -
            arrow->transform().position();
        return glm::dot(arrow->transform().forward(), glm::normalize(to));
    };
    arrow->followObjects[0]->transform().SetLocalPosition({5, 2, 5});
    arrow->followObjects[3]->transform().SetLocalPosition({-4, 0, 1});
    Watch(1.0f);  // the opening view shows meanwhile
    EXPECT_EQ(ShownNow(), "Cam1");
    EXPECT_NEAR(pointsAt(0), 1.0f, 1e-5f);

    arrow->followObjects[0]->transform().SetLocalPosition({-5, 2, 0});
    Watch(FRAME);
    EXPECT_NEAR(pointsAt(0), 1.0f, 1e-5f);

    arrow->_index = 3;
    Watch(FRAME);
    EXPECT_NEAR(pointsAt(3), 1.0f, 1e-5f);
    EXPECT_NEAR(arrow->transform().up().y,
                glm::length(glm::vec2(4, 1)) / glm::length(glm::vec3(4, 2, 1)),
                1e-5f);  // the world's up stays its up: no roll

    // Straight above its target the arrow keeps its last turn rather than a broken one.
    glm::quat before = arrow->transform().rotation();
    arrow->followObjects[3]->transform().SetLocalPosition({0, -3, 0});
    Watch(FRAME);
    EXPECT_EQ(arrow->transform().rotation(), before);

    arrow->ArrowSix();
    EXPECT_EQ(arrow->_index, 6);
}

}  // namespace
