// Trigger contacts on the ground plane: which pairs meet, when enter, stay and exit come, and
// who hears them.
//
// [SECTION] index
// - The fixture: colliders and the recorded contacts
// - Enter, stay and exit as outlines change
// - Who hears a contact, and which pairs meet
// - Switching, turning and scaling sides
// - Order, failures, and objects that go during contacts
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/ContactProbe.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// These tests change colliders, step the world by one fixed frame and compare the callbacks that
// contact probes wrote down, in most cases down to their order. Contacts are worked out from
// footprints on the ground plane, so heights play no part. Within a pair the older collider's
// object hears first, and a new contact brings enter and stay in the same step; the order in which
// a test creates its objects is therefore part of what it expects. Table tests build a new world
// and record for each case.
constexpr float STEP = 0.02f;  // one physics step per frame

// A turn about the vertical axis, the only one that shows in a footprint. A positive quarter turn
// takes the x axis to -z, which decides the signs in the cases with a moved center.
glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

class TriggerContactTest : public ::testing::Test {
protected:
    TriggerContactTest() { Log::SetConsole(false); }

    // An object at a position with a collider of type T and a contact probe.
    template <typename T>
    T& Make(const std::string& name, glm::vec3 position, bool trigger) {
        // T has to be a collider type. The call order of Make sets the creation order of the
        // colliders, and with it who is heard first. All probes made here share the fixture's one
        // record, so the lines of both sides come out in the order they were told.
        GameObject& object = world.CreateObject(name);
        object.transform().SetLocalPosition(position);
        T& collider = object.AddComponent<T>();
        collider.SetTrigger(trigger);
        object.AddComponent<ContactProbe>().record = &record;
        return collider;
    }
    // A 2 x 2 trigger zone at the origin.
    BoxCollider& Zone() {
        // Tests call this at the point where the zone should stand in the creation order: made
        // after a ball, it is the second to hear.
        BoxCollider& zone = Make<BoxCollider>("Zone", glm::vec3(0.0f), true);
        zone.SetSize(glm::vec3(2.0f));
        return zone;
    }
    // What the record gained during one frame.
    Record StepAndTake() {
        // Clearing first drops whatever earlier steps wrote. The record is returned as a copy, so
        // a later step does not change a result already taken.
        record.clear();
        world.Step(STEP);
        return record;
    }

    Record record;  // outlives the world
    World world;
};

TEST_F(TriggerContactTest, EnterAndStayOnTheFirstStepStayWhileInsideExitOnLeaving) {
    Make<SphereCollider>("Ball", glm::vec3(0.0f), false);
    BoxCollider& zone = Zone();
    struct Case {
        float zoneX;
        std::vector<std::string> heard;
    };
    // The rows are one walk, not separate cases: each expects what follows from the row before it.
    // The ball's radius of 0.5 and the zone's half width of 1.0 meet up to a distance of 1.5, so
    // 1.4 is inside and -1.6 outside. The last row jumps from one side to the other and must be a
    // new contact.
    const std::vector<Case> steps = {
        {4.0f, {}},
        {1.4f, {"Ball.Enter Zone", "Zone.Enter Ball", "Ball.Stay Zone", "Zone.Stay Ball"}},
        {0.0f, {"Ball.Stay Zone", "Zone.Stay Ball"}},
        {-1.4f, {"Ball.Stay Zone", "Zone.Stay Ball"}},
        {-1.6f, {"Ball.Exit Zone", "Zone.Exit Ball"}},
        {-4.0f, {}},
        {0.5f, {"Ball.Enter Zone", "Zone.Enter Ball", "Ball.Stay Zone", "Zone.Stay Ball"}},
        // At 1.5 the zone's edge just touches the ball; a thousandth further it is apart.
        {1.5f, {"Ball.Stay Zone", "Zone.Stay Ball"}},
        {1.501f, {"Ball.Exit Zone", "Zone.Exit Ball"}},
        {-1.5f, {"Ball.Enter Zone", "Zone.Enter Ball", "Ball.Stay Zone", "Zone.Stay Ball"}},
    };
    for (const Case& step : steps) {
        Transform& at = zone.transform();
        at.SetLocalPosition({step.zoneX, at.localPosition().y, at.localPosition().z});
        EXPECT_EQ(StepAndTake(), step.heard) << "zone at x = " << step.zoneX;
    }
}

TEST_F(TriggerContactTest, AContactBeginsAndEndsWithEveryChangeOfAnOutlineAtRest) {
    // A ball at rest 1.5 from a zone at rest: only the change named brings them together, and
    // undoing it parts them again.
    struct Case {
        const char* what;
        std::function<void(BoxCollider& zone, SphereCollider& ball, bool undo)> change;
    };
    // At rest the ball's rim is at 1.5 - 0.25 = 1.25 and the zone's edge at 1.0, a gap of 0.25.
    // Each change closes it: a radius of 0.6 brings the rim to 0.9, a zone of size 3 or scale 1.5
    // puts its edge at 1.5, and a parent at -0.5 puts the ball's rim at 0.75.
    const Case cases[] = {
        {"the ball grows", [](BoxCollider&, SphereCollider& ball,
                              bool undo) { ball.SetRadius(undo ? 0.25f : 0.6f); }},
        {"the zone grows", [](BoxCollider& zone, SphereCollider&,
                              bool undo) { zone.SetSize(glm::vec3(undo ? 2.0f : 3.0f)); }},
        {"the zone's object grows",
         [](BoxCollider& zone, SphereCollider&, bool undo) {
             zone.transform().SetLocalScale(glm::vec3(undo ? 1.0f : 1.5f));
         }},
        {"the ball's parent moves",
         [](BoxCollider&, SphereCollider& ball, bool undo) {
             Transform& holder = *ball.transform().parent();
             holder.SetLocalPosition(
                 {undo ? 0.0f : -0.5f, holder.localPosition().y, holder.localPosition().z});
         }},
        {"the ball changes parents and keeps its local place",
         [](BoxCollider&, SphereCollider& ball, bool undo) {
             World& world = ball.world();
             // With false the ball keeps its local 1.5 under the new parent at -0.5 and so jumps
             // to 1.0 in the world. Nothing on the ball's own local place changes, so the move has
             // to be noticed through the parent.
             ball.transform().SetParent(&world.Find(undo ? "Holder" : "Nearer")->transform(),
                                        false);
         }},
        {"the zone's center moves",
         [](BoxCollider& zone, SphereCollider&, bool undo) {
             zone.SetCenter(glm::vec3(undo ? 0.0f : 0.5f, 0.0f, 0.0f));
         }},
        {"the ball turns trigger",
         [](BoxCollider& zone, SphereCollider& ball, bool undo) {
             // Here the zone gives up its trigger and the ball takes over. Undoing it leaves the
             // ball at its grown radius, still overlapping, so the contact has to end only because
             // neither side is a trigger any more.
             zone.SetTrigger(false);
             ball.SetTrigger(!undo);
             ball.SetRadius(0.6f);
         }},
    };
    for (const Case& c : cases) {
        World local;
        Record heard;
        GameObject& zoneObject = local.CreateObject("Zone");
        auto& zone = zoneObject.AddComponent<BoxCollider>();
        zone.SetSize(glm::vec3(2.0f));
        zone.SetTrigger(true);
        zoneObject.AddComponent<ContactProbe>().record = &heard;
        GameObject& holder = local.CreateObject("Holder");
        // Stands ready from the start, without children, so that the change of parent is the only
        // thing that happens in its case.
        local.CreateObject("Nearer").transform().SetLocalPosition({-0.5f, 0.0f, 0.0f});
        GameObject& ballObject = local.CreateObject("Ball", &holder.transform());
        ballObject.transform().SetLocalPosition(glm::vec3(1.5f, 0.0f, 0.0f));
        auto& ball = ballObject.AddComponent<SphereCollider>();
        ball.SetRadius(0.25f);
        // Three steps bring both outlines to rest before the change. The record is not cleared
        // afterwards, so a contact heard in these steps would also fail the comparison.
        for (int i = 0; i < 3; ++i) local.Step(STEP);
        c.change(zone, ball, false);
        // The first step after the change gives enter and stay, the second a stay alone, and the
        // step after the undo only the exit. Only the zone carries a probe, so the ball's side
        // does not show.
        local.Step(STEP);
        local.Step(STEP);
        c.change(zone, ball, true);
        local.Step(STEP);
        EXPECT_THAT(heard, ElementsAre("Zone.Enter Ball", "Zone.Stay Ball", "Zone.Stay Ball",
                                       "Zone.Exit Ball"))
            << c.what;
    }
}

TEST_F(TriggerContactTest, FootprintsMeetExactlyWhereBox2DsOverlapTestSaysTheyDo) {
    // A ball of radius 0.25 against the 2 x 2 zone (turned or not) or against a second ball;
    // near edges and corners the answer must be the exact test's, to the ten-thousandth.
    struct Case {
        const char* what;
        glm::vec3 ball;
        float zoneYaw;
        bool zoneIsBall;
        bool meet;
        // Only the two cases with a zone shrunk to a point set this; there the ball's middle must
        // lie within its radius of 0.25 from the origin. The point (0.2, 0.1) is 0.224 away and
        // meets, (0.2, 0.2) is 0.283 away and does not.
        float zoneSize = 2.0f;
    };
    // A corner is met by distance, not by each axis alone: at 1.1768 on both axes the ball's
    // middle is 0.1768 * sqrt(2) = 0.25 from the corner at (1, 1). The case at (1.2, 1.17) is
    // 0.262 away, so it must miss although its rim passes both edge lines.
    const float corner = 1.0f + 0.25f / std::sqrt(2.0f);  // the ball just touches the corner
    // For the zone turned by 45 degrees, the edge lies 1.0 from the origin along the diagonal and
    // the corner 1.414 along x. A ball at (0.8, 0.8) is 1.131 out and its rim reaches in to 0.881,
    // while at (0.9, 0.9) it only reaches 1.023. Along x the limit is 1.414 + 0.25 = 1.664,
    // between the cases at 1.6 and 1.7.
    const Case cases[] = {
        {"deep inside", glm::vec3(0.2f, 0.0f, -0.3f), 0.0f, false, true},
        {"middle just inside an edge", glm::vec3(0.9999f, 0.0f, 0.0f), 0.0f, false, true},
        {"middle outside, rim over the edge", glm::vec3(1.1f, 0.0f, 0.0f), 0.0f, false, true},
        {"rim a hair inside the edge", glm::vec3(1.2499f, 0.0f, 0.0f), 0.0f, false, true},
        {"rim a hair beyond the edge", glm::vec3(1.2502f, 0.0f, 0.0f), 0.0f, false, false},
        {"rim on the corner", glm::vec3(corner - 1e-4f, 0.0f, corner - 1e-4f), 0.0f, false, true},
        {"rim just off the corner", glm::vec3(corner + 1e-3f, 0.0f, corner + 1e-3f), 0.0f, false,
         false},
        {"middle beyond the corner, rim over it", glm::vec3(1.1f, 0.0f, 1.1f), 0.0f, false, true},
        {"middle beside the corner, rim short of it", glm::vec3(1.2f, 0.0f, 1.17f), 0.0f, false,
         false},
        {"rim across a turned zone's edge", glm::vec3(0.8f, 0.0f, 0.8f), 45.0f, false, true},
        {"rim short of a turned zone's edge", glm::vec3(0.9f, 0.0f, 0.9f), 45.0f, false, false},
        {"before a turned zone's corner", glm::vec3(1.6f, 0.0f, 0.0f), 45.0f, false, true},
        {"beyond a turned zone's corner", glm::vec3(1.7f, 0.0f, 0.0f), 45.0f, false, false},
        {"balls overlapping", glm::vec3(0.3f, 0.0f, 0.0f), 0.0f, true, true},
        {"balls touching", glm::vec3(0.5f, 0.0f, 0.0f), 0.0f, true, true},
        {"balls a hair apart", glm::vec3(0.5002f, 0.0f, 0.0f), 0.0f, true, false},
        {"rim over a zone shrunk to a point", glm::vec3(0.2f, 0.0f, 0.1f), 0.0f, false, true, 0.0f},
        {"rim short of a zone shrunk to a point", glm::vec3(0.2f, 0.0f, 0.2f), 0.0f, false, false,
         0.0f},
    };
    for (const Case& c : cases) {
        World local;
        Record heard;
        GameObject& zone = local.CreateObject("Zone");
        zone.transform().SetLocalRotation(Yaw(c.zoneYaw));
        // Kept as the base type because the comparison below needs only the footprint and the
        // placement, whichever shape the zone has.
        Collider* zoneCollider = nullptr;
        if (c.zoneIsBall) {
            zoneCollider = &zone.AddComponent<SphereCollider>();
            static_cast<SphereCollider*>(zoneCollider)->SetRadius(0.25f);
        } else {
            zoneCollider = &zone.AddComponent<BoxCollider>();
            static_cast<BoxCollider*>(zoneCollider)->SetSize(glm::vec3(c.zoneSize));
        }
        zoneCollider->SetTrigger(true);
        zone.AddComponent<ContactProbe>().record = &heard;
        GameObject& ball = local.CreateObject("Ball");
        ball.transform().SetLocalPosition(c.ball);
        auto& ballCollider = ball.AddComponent<SphereCollider>();
        ballCollider.SetRadius(0.25f);
        local.Step(STEP);
        // A single step is enough, since an overlap found in the first step is told in it. Any
        // line at all means that the pair met.
        EXPECT_EQ(!heard.empty(), c.meet) << c.what;
        // Box2D is asked about the very shapes and placements the colliders hold, so the contact
        // must agree with it as well as with the table. The zeros are child indices; a circle and
        // a polygon have just one child each.
        EXPECT_EQ(!heard.empty(),
                  b2TestOverlap(&zoneCollider->footprint(), 0, &ballCollider.footprint(), 0,
                                zoneCollider->placement(), ballCollider.placement()))
            << c.what;
    }
}

TEST_F(TriggerContactTest, AWalkingFigureMeetsAStaticZoneThatComesIntoItsWayAsOneThatStoodThere) {
    // A ball walks a tenth per step along x through a static zone at x = 2, then through a far
    // one at x = 5; the near zone comes into its way after its first steps, in one of several
    // ways. The figure keeps the static zones within reach of it between steps, and must look
    // them up again for each of these, and as it walks on towards the far one.
    struct Case {
        const char* what;
        std::function<void(BoxCollider& zone)> before;  // the zone as it is from the start
        std::function<void(BoxCollider& zone)> after;   // as it comes into the way
    };
    // The case of a zone standing there needs no change, but the loop calls both functions for
    // every case, so they must not be empty.
    const auto nothing = [](BoxCollider&) {};
    const Case cases[] = {
        {"standing there", nothing, nothing},
        {"built there", [](BoxCollider& zone) { zone.SetEnabled(false); },
         [](BoxCollider& zone) { zone.SetEnabled(true); }},
        {"brought from afar",
         [](BoxCollider& zone) {
             zone.transform().SetLocalPosition({40.0f, 0.0f, 0.0f});
         },
         [](BoxCollider& zone) {
             zone.transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
         }},
        {"grown from a point", [](BoxCollider& zone) { zone.SetSize(glm::vec3(0.0f)); },
         [](BoxCollider& zone) { zone.SetSize(glm::vec3(2.0f)); }},
        {"turned trigger", [](BoxCollider& zone) { zone.SetTrigger(false); },
         [](BoxCollider& zone) { zone.SetTrigger(true); }},
        {"turned static", [](BoxCollider& zone) { zone.SetStatic(false); },
         [](BoxCollider& zone) { zone.SetStatic(true); }},
    };
    using Heard = std::vector<std::pair<int, std::string>>;  // the step and what was heard
    // Filled by the first case and compared with by all the others, so the row "standing there"
    // has to stay first in the table.
    Heard firstHeard;                                        // with the near zone standing there
    for (const Case& c : cases) {
        World local;
        Record heard;
        GameObject& zone = local.CreateObject("Zone");
        zone.transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
        auto& box = zone.AddComponent<BoxCollider>();
        box.SetSize(glm::vec3(2.0f));
        box.SetTrigger(true);
        box.SetStatic(true);
        zone.AddComponent<ContactProbe>().record = &heard;
        c.before(box);
        GameObject& far = local.CreateObject("Far");
        // This zone keeps its default size of 1 and so spans 4.5 to 5.5. It lies far from the
        // ball's start, which makes the figure look further afield as it walks.
        far.transform().SetLocalPosition({5.0f, 0.0f, 0.0f});
        auto& farBox = far.AddComponent<BoxCollider>();
        farBox.SetTrigger(true);
        farBox.SetStatic(true);
        far.AddComponent<ContactProbe>().record = &heard;
        GameObject& ball = local.CreateObject("Ball");
        ball.AddComponent<SphereCollider>().SetRadius(0.25f);
        Heard steps;
        for (int step = 0; step < 70; ++step) {
            // At step 3 the ball is at 0.3 and its rim at 0.55, short of the near zone's edge at
            // 1.0. The change therefore comes before any contact is due, and every case must hear
            // the same lines at the same steps.
            if (step == 3) c.after(box);
            ball.transform().SetLocalPosition({0.1f * static_cast<float>(step), 0.0f, 0.0f});
            heard.clear();
            local.Step(STEP);
            // Stays are left out, as they come in every step inside a zone. What is left is enter
            // at step 8 (0.8 + 0.25 passes 1.0), exit at 33 (3.3 - 0.25 passes 3.0), then enter at
            // 43 and exit at 58 for the far zone.
            for (const std::string& line : heard)
                if (line.find("Stay") == std::string::npos) steps.emplace_back(step, line);
        }
        if (firstHeard.empty()) {
            firstHeard = steps;
            EXPECT_EQ(steps.size(), 4u) << "the ball walks into each zone and out of it";
        }
        EXPECT_EQ(steps, firstHeard) << c.what;
    }
}

TEST_F(TriggerContactTest, AColliderPutUnderACarrierGoesWhereTheCarrierGoes) {
    // A bale picked up by a cart: once it rides there, the cart's moves carry its collider.
    Zone();
    SphereCollider& ball = Make<SphereCollider>("Ball", glm::vec3(4.0f, 0.0f, 0.0f), false);
    ball.SetRadius(0.25f);
    GameObject& cart = world.CreateObject("Cart");
    cart.transform().SetLocalPosition(glm::vec3(4.0f, 0.0f, 0.0f));
    EXPECT_THAT(StepAndTake(), IsEmpty());
    // Without the second argument the ball keeps its place in the world, so its local place under
    // the cart becomes the origin. The empty step after it shows that the pick-up alone moves
    // nothing into the zone.
    ball.transform().SetParent(&cart.transform());
    EXPECT_THAT(StepAndTake(), IsEmpty());

    // Only the cart is moved; the ball's own local place stays as it is. Its footprint has to
    // follow to 0.5, well inside the zone.
    cart.transform().SetLocalPosition(glm::vec3(0.5f, 0.0f, 0.0f));
    EXPECT_THAT(StepAndTake(), ElementsAre("Zone.Enter Ball", "Ball.Enter Zone", "Zone.Stay Ball",
                                           "Ball.Stay Zone"));
}

TEST_F(TriggerContactTest, AWallThatTurnsTriggerLeavesEveryZoneWhereItIs) {
    // The wall's outline moves among the zones' when it turns trigger; the zones stay put.
    Zone();
    Make<BoxCollider>("Far zone", glm::vec3(10.0f, 0.0f, 0.0f), true);
    BoxCollider& wall = Make<BoxCollider>("Wall", glm::vec3(30.0f, 0.0f, 0.0f), false);
    SphereCollider& ball = Make<SphereCollider>("Ball", glm::vec3(20.0f, 0.0f, 0.0f), false);
    ball.SetRadius(0.25f);
    // One step puts every outline in its place before the wall changes sides; what it recorded is
    // of no interest.
    StepAndTake();
    wall.SetTrigger(true);
    EXPECT_THAT(StepAndTake(), IsEmpty());

    // The zone has not moved since the first step, so only the ball's move can lead to it. If the
    // wall's change had disturbed where the zones are kept, the ball would miss this one or meet
    // another.
    ball.transform().SetLocalPosition(glm::vec3(0.0f));
    EXPECT_THAT(StepAndTake(), ElementsAre("Zone.Enter Ball", "Ball.Enter Zone", "Zone.Stay Ball",
                                           "Ball.Stay Zone"));
}

// Each object has two probes, so each line is expected twice: both of the older object's
// components hear the enter, then both of the other's, and the stays follow in the same order. The
// probe switched off here is a plain component; the colliders stay enabled.
TEST_F(TriggerContactTest, EveryComponentOfBothObjectsHearsItDisabledOnesToo) {
    BoxCollider& zone = Zone();
    auto& quiet = zone.gameObject().AddComponent<ContactProbe>();
    quiet.record = &record;
    quiet.SetEnabled(false);
    CapsuleCollider& figure = Make<CapsuleCollider>("Figure", glm::vec3(0.5f, 0.0f, 0.0f), false);
    auto& second = figure.gameObject().AddComponent<ContactProbe>();
    second.record = &record;

    EXPECT_THAT(StepAndTake(),
                ElementsAre("Zone.Enter Figure", "Zone.Enter Figure", "Figure.Enter Zone",
                            "Figure.Enter Zone", "Zone.Stay Figure", "Zone.Stay Figure",
                            "Figure.Stay Zone", "Figure.Stay Zone"));
    // The doubled lines read the same whichever probe wrote them. The collider each probe
    // remembers proves that the disabled one and the second one were really called.
    EXPECT_EQ(quiet.lastOther, &figure);
    EXPECT_EQ(second.lastOther, &zone);
}

// Both colliders stand on the same spot with their default sizes, so they always overlap and only
// the flags and the owner decide. Two triggers still make one contact, not one for each trigger,
// and one side that is not static is enough for a pair to meet.
TEST_F(TriggerContactTest, APairMeetsWhenOneSideIsATriggerOnceNotBothStaticAndNeverWithItself) {
    struct Case {
        bool firstTrigger;
        bool secondTrigger;
        bool sameObject;
        bool firstStatic;
        bool secondStatic;
        int enters;  // heard by the first object
    };
    const Case cases[] = {
        {false, false, false, false, false, 0}, {true, false, false, false, false, 1},
        {false, true, false, false, false, 1},  {true, true, false, false, false, 1},
        {true, false, true, false, false, 0},   {true, true, true, false, false, 0},
        {true, true, false, true, false, 1},    {true, false, false, false, true, 1},
        {true, true, false, true, true, 0},     {true, false, false, true, true, 0},
    };
    for (const Case& c : cases) {
        World local;
        Record heard;
        GameObject& first = local.CreateObject("First");
        auto& firstCollider = first.AddComponent<SphereCollider>();
        firstCollider.SetTrigger(c.firstTrigger);
        firstCollider.SetStatic(c.firstStatic);
        first.AddComponent<ContactProbe>().record = &heard;
        // With sameObject both colliders go on the first object, whose probe would hear a contact
        // between them if there were one.
        GameObject& second = c.sameObject ? first : local.CreateObject("Second");
        auto& secondCollider = second.AddComponent<BoxCollider>();
        secondCollider.SetTrigger(c.secondTrigger);
        secondCollider.SetStatic(c.secondStatic);
        local.Step(STEP);
        // Searching backwards from position 0 can only match at the start of the line, so this
        // counts the enters heard by the first object and passes over the stays.
        int enters = static_cast<int>(std::count_if(heard.begin(), heard.end(), [](auto& line) {
            return line.rfind("First.Enter", 0) == 0;
        }));
        EXPECT_EQ(enters, c.enters)
            << c.firstTrigger << c.secondTrigger << c.sameObject << c.firstStatic << c.secondStatic;
    }
}

TEST_F(TriggerContactTest, TwoStaticZonesMeetWhileOneOfThemIsNotStatic) {
    BoxCollider& zone = Zone();
    zone.SetStatic(true);
    BoxCollider& pad = Make<BoxCollider>("Pad", glm::vec3(0.5f, 0.0f, 0.0f), true);
    pad.SetStatic(true);
    EXPECT_THAT(StepAndTake(), IsEmpty());
    // Nothing moves in this test. The pair has overlapped all along, so the change of the flag
    // alone must make the step look at it again and begin the contact.
    pad.SetStatic(false);
    EXPECT_THAT(StepAndTake(),
                ElementsAre("Zone.Enter Pad", "Pad.Enter Zone", "Zone.Stay Pad", "Pad.Stay Zone"));
    EXPECT_THAT(StepAndTake(), ElementsAre("Zone.Stay Pad", "Pad.Stay Zone"));
    // Setting the value it already has may not restart the contact: the next step brings stays
    // only, with no exit and no second enter.
    zone.SetStatic(true);  // as it was: nothing changes
    EXPECT_THAT(StepAndTake(), ElementsAre("Zone.Stay Pad", "Pad.Stay Zone"));
    pad.SetStatic(true);
    EXPECT_THAT(StepAndTake(), ElementsAre("Zone.Exit Pad", "Pad.Exit Zone"));
    EXPECT_THAT(StepAndTake(), IsEmpty());
}

TEST_F(TriggerContactTest, DisablingDeactivatingOrDestroyingASideEndsTheContact) {
    enum class Action { DisableZone, DisableBall, DeactivateBall, DestroyBall };
    struct Case {
        Action action;
        std::vector<std::string> heard;
    };
    // The side that was switched off still hears its exit, be it a disabled collider or an
    // inactive object. Only a destroyed ball does not: its last line is the stay of that frame,
    // and the zone alone hears the exit.
    const Case cases[] = {
        {Action::DisableZone, {"Ball.Exit Zone", "Zone.Exit Ball"}},
        {Action::DisableBall, {"Ball.Exit Zone", "Zone.Exit Ball"}},
        {Action::DeactivateBall, {"Ball.Exit Zone", "Zone.Exit Ball"}},
        // Destruction waits for the end of the frame: this frame's step still has the contact.
        {Action::DestroyBall, {"Ball.Stay Zone", "Zone.Stay Ball", "Zone.Exit Ball"}},
    };
    for (const Case& c : cases) {
        World local;
        Record heard;
        GameObject& ball = local.CreateObject("Ball");
        auto& ballCollider = ball.AddComponent<SphereCollider>();
        ball.AddComponent<ContactProbe>().record = &heard;
        GameObject& zone = local.CreateObject("Zone");
        auto& zoneCollider = zone.AddComponent<BoxCollider>();
        zoneCollider.SetTrigger(true);
        zone.AddComponent<ContactProbe>().record = &heard;
        local.Step(STEP);

        // Cleared before the change and not after it, so that a line written at once by the change
        // itself would be seen too.
        heard.clear();
        switch (c.action) {
            case Action::DisableZone:
                zoneCollider.SetEnabled(false);
                break;
            case Action::DisableBall:
                ballCollider.SetEnabled(false);
                break;
            case Action::DeactivateBall:
                ball.SetActive(false);
                break;
            case Action::DestroyBall:
                local.Destroy(ball);
                break;
        }
        local.Step(STEP);
        EXPECT_EQ(heard, c.heard) << static_cast<int>(c.action);
        // The second step makes sure that the exit is told once and that no stay follows from a
        // pair still remembered.
        heard.clear();
        local.Step(STEP);
        EXPECT_THAT(heard, IsEmpty()) << "an ended contact stays ended";
    }
}

TEST_F(TriggerContactTest, AReenabledColliderEntersAgain) {
    BoxCollider& zone = Zone();
    Make<SphereCollider>("Ball", glm::vec3(0.0f), false);
    world.Step(STEP);
    // The contact ends in the step taken while the zone is off. Switching it on again then has to
    // begin a new one with an enter, not carry on with a stay as if nothing had happened.
    zone.SetEnabled(false);
    world.Step(STEP);
    zone.SetEnabled(true);
    EXPECT_THAT(StepAndTake(), ElementsAre("Zone.Enter Ball", "Ball.Enter Zone", "Zone.Stay Ball",
                                           "Ball.Stay Zone"));
}

TEST_F(TriggerContactTest, TheBoxFollowsItsObjectsTurnScaleAndCenter) {
    // A long thin box, 4 along x and 0.5 along z, and a small ball 1.5 along z from its origin.
    struct Case {
        const char* what;
        float yaw;         // of the box's object
        float parentYaw;   // of its parent
        glm::vec3 center;  // of the box
        glm::vec3 scale;   // of the box's object
        float ballScale;   // of the ball's object
        bool meet;
    };
    // The ball's near rim is at z = 1.4. The box reaches 0.25 along z as it is, 2.0 when turned,
    // 1.0 with scale 4 and 1.5 with scale 6. A center of 1 along x goes to z = -1 with a turn of
    // 90, so the box ends at 1.0, and to z = 1 with -90, so it reaches 3.0. A ball scaled 14 times
    // has radius 1.4 and reaches in to 0.1.
    const Case cases[] = {
        {"as it is", 0.0f, 0.0f, glm::vec3(0.0f), glm::vec3(1.0f), 1.0f, false},
        {"turned to lie along z", 90.0f, 0.0f, glm::vec3(0.0f), glm::vec3(1.0f), 1.0f, true},
        {"turned the other way", -90.0f, 0.0f, glm::vec3(0.0f), glm::vec3(1.0f), 1.0f, true},
        {"turned by its parent", 0.0f, 90.0f, glm::vec3(0.0f), glm::vec3(1.0f), 1.0f, true},
        {"turned, center moved off", 90.0f, 0.0f, glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(1.0f),
         1.0f, false},
        {"turned, center moved on", -90.0f, 0.0f, glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(1.0f),
         1.0f, true},
        {"widened short of the ball", 0.0f, 0.0f, glm::vec3(0.0f), glm::vec3(1.0f, 1.0f, 4.0f),
         1.0f, false},
        {"widened over the ball", 0.0f, 0.0f, glm::vec3(0.0f), glm::vec3(1.0f, 1.0f, 6.0f), 1.0f,
         true},
        {"a grown ball", 0.0f, 0.0f, glm::vec3(0.0f), glm::vec3(1.0f), 14.0f, true},
    };
    for (const Case& c : cases) {
        World local;
        Record heard;
        GameObject& parent = local.CreateObject("Parent");
        // The parent stands at the origin, so its turn changes the direction of the box but not
        // its place, and must add to the box's own turn.
        parent.transform().SetLocalRotation(Yaw(c.parentYaw));
        GameObject& box = local.CreateObject("Box", &parent.transform());
        box.transform().SetLocalRotation(Yaw(c.yaw));
        box.transform().SetLocalScale(c.scale);
        auto& collider = box.AddComponent<BoxCollider>();
        collider.SetSize(glm::vec3(4.0f, 1.0f, 0.5f));
        collider.SetCenter(c.center);
        collider.SetTrigger(true);
        box.AddComponent<ContactProbe>().record = &heard;
        GameObject& ball = local.CreateObject("Ball");
        ball.transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, 1.5f));
        ball.transform().SetLocalScale(glm::vec3(c.ballScale));
        ball.AddComponent<SphereCollider>().SetRadius(0.1f);
        local.Step(STEP);
        EXPECT_EQ(!heard.empty(), c.meet) << c.what;
    }
}

TEST_F(TriggerContactTest, ABallTurningAboutItsMiddleKeepsItsFootprintAndItsContact) {
    // A ball in the middle of the zone, on its object's origin or off it along x; the object
    // turns half round where it stands.
    struct Case {
        const char* what;
        glm::vec3 center;
        bool footprintChanges;
        Record heard;
    };
    // A half turn takes the ball's middle from the world's origin to twice the center on the other
    // side. With 0.4 that is -0.8, its middle still within the zone's edge at -1; with 2.0 it is
    // -4, far outside. With no offset the circle lands on itself, and the count of changes may not
    // rise.
    const Case cases[] = {
        {"round its middle", glm::vec3(0.0f), false, {"Ball.Stay Zone"}},
        {"round a point off its middle", glm::vec3(0.4f, 0.0f, 0.0f), true, {"Ball.Stay Zone"}},
        {"swung out of the zone", glm::vec3(2.0f, 0.0f, 0.0f), true, {"Ball.Exit Zone"}},
    };
    for (const Case& c : cases) {
        Record heard;  // outlives the world, whose end still tells contacts
        World local;
        GameObject& zone = local.CreateObject("Zone");
        auto& box = zone.AddComponent<BoxCollider>();
        box.SetSize(glm::vec3(2.0f));
        box.SetTrigger(true);
        GameObject& ball = local.CreateObject("Ball");
        // Shifting the object back by the center puts the ball's middle on the origin in every
        // case, so all of them start in contact with the zone.
        ball.transform().SetLocalPosition(glm::vec3(-c.center.x, 0.0f, 0.0f));
        auto& sphere = ball.AddComponent<SphereCollider>();
        sphere.SetRadius(0.2f);
        sphere.SetCenter(c.center);
        ball.AddComponent<ContactProbe>().record = &heard;
        local.Step(STEP);
        // Taken after the first step and before the turn, so that only the turn can make a
        // difference. The count is compared for change and not for an amount.
        const std::uint64_t changes = sphere.footprintChanges();
        ball.transform().SetLocalRotation(Yaw(180.0f));
        heard.clear();
        local.Step(STEP);
        EXPECT_EQ(sphere.footprintChanges() != changes, c.footprintChanges) << c.what;
        EXPECT_EQ(heard, c.heard) << c.what;
    }
}

// The tip is applied first and lifts the x axis upright, where it has no direction on the ground.
// The z axis is left level and the yaw takes it to x, which reads as a quarter turn. The long side
// then lies along z and reaches 2.0, past the ball's rim at 1.4; read as no turn it would reach
// only 0.25.
TEST_F(TriggerContactTest, ABoxTippedOnItsSideKeepsItsTurnAboutTheVerticalAxis) {
    // Its own x axis points up; the turn is read from where its z axis points.
    BoxCollider& zone = Zone();
    zone.SetSize(glm::vec3(4.0f, 1.0f, 0.5f));
    zone.transform().SetLocalRotation(
        Yaw(90.0f) * glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
    Make<SphereCollider>("Ball", glm::vec3(0.0f, 0.0f, 1.5f), false).SetRadius(0.1f);
    EXPECT_THAT(StepAndTake(), ::testing::Contains("Zone.Enter Ball"));
}

TEST_F(TriggerContactTest, ContactsComeInTheCreationOrderOfTheColliders) {
    // Placed so that the broad phase's order differs from the creation order. The pairs go by
    // their older collider: (Zone, B) before (Far, D), though D is older than B.
    Make<SphereCollider>("C", glm::vec3(0.9f, 0.0f, 0.9f), false);
    Make<SphereCollider>("A", glm::vec3(-0.9f, 0.0f, -0.9f), false);
    Zone();
    Make<BoxCollider>("Far", glm::vec3(10.0f, 0.0f, 0.0f), true);
    Make<SphereCollider>("D", glm::vec3(10.0f, 0.0f, 0.0f), false);
    Make<SphereCollider>("B", glm::vec3(0.0f), false);
    Record heard = StepAndTake();
    // Only the enters are compared, so the test says nothing about how stays are placed between
    // the pairs.
    std::vector<std::string> entered;
    for (const std::string& line : heard)
        if (line.find(".Enter") != std::string::npos) entered.push_back(line);
    EXPECT_THAT(entered, ElementsAre("C.Enter Zone", "Zone.Enter C", "A.Enter Zone", "Zone.Enter A",
                                     "Zone.Enter B", "B.Enter Zone", "Far.Enter D", "D.Enter Far"));
}

TEST_F(TriggerContactTest, ACrowdOfMovingZonesMeetsPairByPairInCreationOrder) {
    // More moving colliders than a search looks at one by one, in a row placed against their
    // creation order: each meets its two neighbours and no other, the older side first.
    constexpr int CROWD = 40;
    // Starting at 100 gives every name three digits, so no name is the beginning of another and a
    // failing list is easy to read.
    auto name = [](int i) { return "Z" + std::to_string(100 + i); };
    // The row runs from 16.0 for the first down to 0.4 for the last. Neighbours are 0.4 apart and
    // meet, as their radii add up to 0.5; the next but one is 0.8 away and does not.
    for (int i = 0; i < CROWD; ++i)
        Make<SphereCollider>(name(i), glm::vec3(0.4f * static_cast<float>(CROWD - i), 0.0f, 0.0f),
                             true)
            .SetRadius(0.25f);
    std::vector<std::string> expected;
    // Forty zones in a row make 39 pairs and so 78 enters. The lower number is the older collider
    // and is heard first in its pair, and the pairs go by their older side.
    for (int i = 0; i + 1 < CROWD; ++i) {
        expected.push_back(name(i) + ".Enter " + name(i + 1));
        expected.push_back(name(i + 1) + ".Enter " + name(i));
    }
    Record heard = StepAndTake();
    std::vector<std::string> entered;
    for (const std::string& line : heard)
        if (line.find(".Enter") != std::string::npos) entered.push_back(line);
    EXPECT_EQ(entered, expected);
}

TEST_F(TriggerContactTest, AFailingStayIsLoggedAndTheOthersStillHearIt) {
    Log::Capture capture;
    BoxCollider& zone = Zone();
    // The probe writes its line before it throws, so the zone's own stays are in the record even
    // though they fail. The zone is in contact with two figures and fails once for each, hence two
    // lines in the log.
    zone.gameObject().GetComponent<ContactProbe>()->throwIn = "Stay";
    Make<SphereCollider>("Ball", glm::vec3(0.0f), false);
    Make<SphereCollider>("Post", glm::vec3(0.5f, 0.0f, 0.0f), false);
    Record heard = StepAndTake();
    EXPECT_THAT(heard, ::testing::Contains("Zone.Stay Post"));
    // The zone is older and is called first, so the ball hears its stay only if the failure before
    // it did not break off the telling.
    EXPECT_THAT(heard, ::testing::Contains("Ball.Stay Zone"));
    EXPECT_EQ(capture.Matching("OnTriggerStay of").size(), 2u);
    EXPECT_TRUE(capture.Contains("on 'Zone' failed: probe failure"));
}

// Destroys and deactivates other objects from inside a contact.
class Wrecker : public Component {
public:
    // Both targets are optional: an empty reference is passed over, which lets the test call off
    // the strike by setting them to null.
    Ref<GameObject> destroy;
    Ref<GameObject> deactivate;
    void OnTriggerStay(Collider&) override {
        if (GameObject* target = destroy.get()) world().Destroy(*target);
        if (GameObject* target = deactivate.get()) target->SetActive(false);
        // Adds a trigger to the world while contacts are still being told, so whatever is walked
        // through at that moment has to bear growing as well as losing colliders.
        world().CreateObject("Spawn").AddComponent<SphereCollider>().SetTrigger(true);
    }
};

TEST_F(TriggerContactTest, ObjectsDestroyedOrDeactivatedDuringContactsEndTheirContacts) {
    BoxCollider& zone = Zone();
    auto& wrecker = zone.gameObject().AddComponent<Wrecker>();
    wrecker.destroy =
        Ref<GameObject>(Make<SphereCollider>("Doomed", glm::vec3(0.0f), false).gameObject());
    wrecker.deactivate = Ref<GameObject>(
        Make<SphereCollider>("Sleeper", glm::vec3(0.5f, 0.0f, 0.0f), false).gameObject());
    world.Step(STEP);  // the wrecker strikes while both are told their first contact
    // The first step's lines go, among them the exit of the destroyed ball. The references are
    // emptied so that the second step shows only what followed from the first strike.
    record.clear();
    wrecker.destroy = nullptr;
    wrecker.deactivate = nullptr;
    world.Step(STEP);
    // The sleeper was switched off in the middle of the telling, so its exit comes with the next
    // step, and its own probe hears it although the object is inactive.
    EXPECT_THAT(record, ::testing::Contains("Zone.Exit Sleeper"));
    EXPECT_THAT(record, ::testing::Contains("Sleeper.Exit Zone"));
    EXPECT_THAT(record, ::testing::Not(::testing::Contains("Zone.Stay Doomed")));
    EXPECT_THAT(record, ::testing::Not(::testing::Contains("Zone.Exit Doomed")))
        << "told at its destruction, in the frame before";
}

// Leaves a trigger zone on its parent as it goes, as a crop might mark the spot on its field.
class MarksItsParent : public Component {
public:
    // Runs while the object is being destroyed and still has its parent. An object at the root has
    // none and leaves nothing behind.
    void OnDestroy() override {
        if (Transform* parent = transform().parent())
            parent->gameObject().AddComponent<BoxCollider>().SetTrigger(true);
    }
};

// Destroying the field takes the crop with it, and the crop's last act puts a new collider on the
// field, which is itself on its way out. The farm above lives on and gets nothing, since the mark
// goes to the direct parent only.
TEST_F(TriggerContactTest, AColliderGivenToADyingParentGoesWithIt) {
    GameObject& farm = world.CreateObject("Farm");
    GameObject& field = world.CreateObject("Field", &farm.transform());
    world.CreateObject("Crop", &field.transform()).AddComponent<MarksItsParent>();
    Make<SphereCollider>("Ball", glm::vec3(0.0f), false);
    world.Destroy(field);
    // The destruction asked for above is carried out at the end of this frame, so the colliders
    // can be counted only after it.
    world.Step(STEP);
    EXPECT_EQ(Physics::Of(world).colliders().size(), 1u) << "only the ball's is left";
    // The ball stands where the field stood, so a trigger left behind there would be heard in this
    // step.
    EXPECT_THAT(StepAndTake(), IsEmpty());
}

}  // namespace
