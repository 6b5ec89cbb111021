/*
 * Checks which collider pairs send trigger-enter, to whom, in what order and how often. Tests
 * place colliders, step the world and compare the lines that TriggerLog components append to one
 * shared static list; taking the list empties it, so a comparison covers the steps since the last
 * take. Hand-made scenes cover pair rules, switching, delivery order and changes made from inside
 * a receiver. Two parameterised suites alter a placement or a field between steps, and the last
 * test compares random motion with a brute-force recount.
 */
#include "TriggerLog.h"

#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>

namespace {

using Lines = std::vector<std::string>;

class Triggers : public ::testing::Test {
protected:
    // The list outlives each test's world, so lines left by an earlier test would otherwise turn
    // up in this one.
    void SetUp() override { TriggerLog::lines().clear(); }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) w.frame(1.0f / 60.0f);
    }
    Lines stepAndTake() {
        step();
        return TriggerLog::take();
    }
    lw::World w;
};

TEST_F(Triggers, EnterOncePerOverlapStartAndAgainAfterReentry) {
    // The car is both the trigger and the one with the body; the wall has neither and still
    // receives its line.
    lw::BoxCollider* car = addBox(w, "Car", {0, 0, -5}, glm::vec3(1), true);
    addKinematicBody(&car->object());
    addBox(w, "Wall", {0, 0, 0});
    EXPECT_EQ(stepAndTake(), Lines{});

    car->transform().setPosition({0, 0, -0.2f});
    EXPECT_EQ(stepAndTake(), (Lines{"Car<-Wall", "Wall<-Car"}));
    for (int i = 0; i < 3; ++i) {
        // Moves from z = -0.2 to 0.1 over the three rounds, staying well within the 1 unit at
        // which two unit boxes part.
        car->transform().translate({0, 0, 0.1f}); // still overlapping, moving
        EXPECT_EQ(stepAndTake(), Lines{}) << "no second enter while the overlap lasts";
    }
    car->transform().setPosition({0, 0, -5});
    EXPECT_EQ(stepAndTake(), Lines{}) << "leaving sends nothing";
    car->transform().setPosition({0, 0, 0});
    EXPECT_EQ(stepAndTake(), (Lines{"Car<-Wall", "Wall<-Car"}));
}

struct PairCase {
    const char* name;
    // aBody and bBody put a body on the collider's own object; sameBody instead puts one on a
    // common parent.
    bool aTrigger, aBody, bTrigger, bBody, sameBody, expected;
};
// Failure messages name the case instead of dumping its bytes.
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }


class PairRules : public Triggers, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairRules, WhichPairsTrigger) {
    const PairCase& c = GetParam();
    lw::Object* shared = nullptr;
    // The shared parent has to exist before the boxes, which receive it as their parent when
    // created.
    if (c.sameBody) {
        shared = w.createObject("Shared");
        addKinematicBody(shared);
    }
    lw::BoxCollider* a = addBox(w, "A", {0, 0, 0}, glm::vec3(1), c.aTrigger, shared);
    // Half a unit apart, the two unit boxes overlap in each case, so the flags alone decide the
    // outcome.
    lw::BoxCollider* b = addBox(w, "B", {0.5f, 0, 0}, glm::vec3(1), c.bTrigger, shared);
    if (c.aBody) addKinematicBody(&a->object());
    if (c.bBody) addKinematicBody(&b->object());
    const Lines got = stepAndTake();
    if (c.expected)
        EXPECT_EQ(got, (Lines{"A<-B", "B<-A"}));
    else
        EXPECT_EQ(got, Lines{});
}

// A pair counts when at least one side is a trigger, at least one has a body, and the two don't
// belong to the same body. Each case expecting nothing breaks one of these conditions. When a pair
// counts, both sides hear of it, whichever is the trigger.
INSTANTIATE_TEST_SUITE_P(
    Triggers, PairRules,
    ::testing::Values(PairCase{"BodyTriggerMeetsLevelSolid", true, true, false, false, false, true},
                      PairCase{"BodySolidMeetsLevelTrigger", false, true, true, false, false, true},
                      PairCase{"TwoBodiesBothTriggers", true, true, true, true, false, true},
                      PairCase{"TwoBodiesNeitherTrigger", false, true, false, true, false, false},
                      PairCase{"LevelTriggerMeetsLevelSolid", true, false, false, false, false, false},
                      PairCase{"TwoLevelTriggers", true, false, true, false, false, false},
                      PairCase{"TwoCollidersOfOneBody", true, false, false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Which side is switched off before the contact begins.
enum class Off { CarCollider, WallCollider, WallObject };

// The parameter picks what gets switched; an inactive object must have the same effect as a
// disabled collider.
class SwitchedOff : public Triggers, public ::testing::WithParamInterface<Off> {};

TEST_P(SwitchedOff, NeitherSendsNorReceivesUntilBackOn) {
    lw::BoxCollider* car = addBox(w, "Car", {0, 0, 0}, glm::vec3(1), true);
    addKinematicBody(&car->object());
    lw::BoxCollider* wall = addBox(w, "Wall", {0, 0, 0});
    auto setOn = [&](bool on) {
        switch (GetParam()) {
        case Off::CarCollider: car->setEnabled(on); break;
        case Off::WallCollider: wall->setEnabled(on); break;
        case Off::WallObject: wall->object().setActive(on); break;
        }
    };
    // The boxes share one place from the start, so the switched-off side is the one thing holding
    // the contact back.
    setOn(false);
    step(3);
    EXPECT_EQ(TriggerLog::take(), Lines{});
    setOn(true);
    EXPECT_EQ(stepAndTake(), (Lines{"Car<-Wall", "Wall<-Car"})) << "switching on inside the volume starts an overlap";
    setOn(false);
    // Runs a step with the side off, so the overlap has ended before it is switched on again. No
    // lines are taken here: anything sent while off would show up in the next comparison.
    step();
    setOn(true);
    EXPECT_EQ(stepAndTake(), (Lines{"Car<-Wall", "Wall<-Car"})) << "switching off ended the overlap";
}

INSTANTIATE_TEST_SUITE_P(Triggers, SwitchedOff, ::testing::Values(Off::CarCollider, Off::WallCollider, Off::WallObject));

TEST_F(Triggers, BodyOnAnAncestorReceivesToo) {
    lw::Object* root = w.createObject("Root");
    root->add<TriggerLog>();
    addKinematicBody(root);
    // Sits between the collider and the body and has a log but neither of them, so a "Car<-Boost"
    // line would mean that plain ancestors are told too.
    lw::Object* car = w.createObject("Car", root);
    car->add<TriggerLog>();
    lw::BoxCollider* carBox = addBox(w, "CarBody", {0, 0, 0}, glm::vec3(1), false, car);
    addBox(w, "Boost", {0, 0, 0}, glm::vec3(1), true);
    // The collider's own object, then the body's object, then the other side.
    EXPECT_EQ(stepAndTake(), (Lines{"CarBody<-Boost", "Root<-Boost", "Boost<-CarBody"}));

    // Moving the root carries the collider: leaving and coming back is a new contact.
    root->transform().setPosition({0, 0, 10});
    // The lines are not taken after leaving, so the next comparison also shows that leaving sent
    // nothing.
    step();
    root->transform().setPosition({0, 0, 0});
    EXPECT_EQ(stepAndTake(), (Lines{"CarBody<-Boost", "Root<-Boost", "Boost<-CarBody"}));
    // The body is found through the parents: CarBody, then Car, then Root.
    EXPECT_EQ(carBox->attachedRigidbody(), root->get<lw::Rigidbody>());
}

TEST_F(Triggers, DeliveryFollowsCreationOrder) {
    addBox(w, "Late", {0, 0, 0}, glm::vec3(1), true); // created first: lower serial
    lw::BoxCollider* car = addBox(w, "Car", {0, 0, 0});
    addKinematicBody(&car->object());
    addBox(w, "Later", {0, 0, 0}, glm::vec3(1), true);
    // Contacts are ordered by their older collider, then by the younger one, and within a contact
    // the older side hears first: Late with Car, then Car with Later. Late and Later overlap as
    // well, but without a body they make no pair.
    EXPECT_EQ(stepAndTake(), (Lines{"Late<-Car", "Car<-Late", "Car<-Later", "Later<-Car"}));
}

TEST_F(Triggers, ReceiversMayDestroyDisableAndCreateDuringDelivery) {
    lw::BoxCollider* car = addBox(w, "Car", {0, 0, 0}, glm::vec3(1), true);
    addKinematicBody(&car->object());
    lw::BoxCollider* a = addBox(w, "A", {0, 0, 0});
    lw::BoxCollider* b = addBox(w, "B", {0, 0, 0});
    lw::BoxCollider* c = addBox(w, "C", {0, 0, 0});
    // As the oldest collider, the car takes part in each contact and hears first, so these
    // reactions run before the other side has received its line.
    car->get<TriggerLog>()->react = [&](lw::Collider& other) {
        if (other.object().name() == "A") {
            // Disabling acts at once, while destroy takes effect at the end of the frame; A
            // therefore still exists to receive "A<-Car".
            other.setEnabled(false);
            w.destroy(&other.object());
            // Created in the middle of delivery and right on top of the car; it must not join the
            // contacts already being delivered.
            addBox(w, "Spawned", {0, 0, 0}, glm::vec3(1), true);
        }
        if (other.object().name() == "B") other.setEnabled(false);
    };
    // Runs in the last contact of the step, when the car has heard from A, B and C.
    c->get<TriggerLog>()->react = [&](lw::Collider& other) { w.destroy(&other.object()); };
    (void)a;
    (void)b;
    // A contact that has begun reaches both sides even if the first receiver
    // switches the other collider off.
    EXPECT_EQ(stepAndTake(), (Lines{"Car<-A", "A<-Car", "Car<-B", "B<-Car", "Car<-C", "C<-Car"}));
    EXPECT_EQ(w.find("A"), nullptr);
    EXPECT_EQ(w.find("Car"), nullptr) << "C destroyed the car at the end of the frame";
    EXPECT_EQ(stepAndTake(), Lines{}) << "the spawned trigger has nobody left to meet";
    // A and the car were destroyed, so two enabled colliders are left. They overlap, but neither
    // has a body.
    EXPECT_EQ(w.service<lw::PhysicsWorld>().colliderCount(), 2u) << "C and Spawned; B is disabled";
}

TEST_F(Triggers, ColliderSwitchedOffByAnEarlierContactMissesLaterOnes) {
    lw::BoxCollider* car = addBox(w, "Car", {0, 0, 0});
    addKinematicBody(&car->object());
    lw::BoxCollider* boost = addBox(w, "Boost", {0, 0, 0}, glm::vec3(1), true);
    lw::BoxCollider* traffic = addBox(w, "Traffic", {0, 0, 0});
    addKinematicBody(&traffic->object());
    // Switches the boost off during the car's contact, before the boost's contact with Traffic has
    // its turn.
    car->get<TriggerLog>()->react = [](lw::Collider& other) { other.setEnabled(false); };
    (void)boost;
    // The boost still gets its own line, as that contact had begun, but the later Boost and
    // Traffic contact is dropped. Car and Traffic make no pair, since neither is a trigger.
    EXPECT_EQ(stepAndTake(), (Lines{"Car<-Boost", "Boost<-Car"}));
}

TEST_F(Triggers, BodyAddedAtRunTimeMakesLevelGeometryTrigger) {
    lw::BoxCollider* board = addBox(w, "Board", {0, 0, 0});
    addBox(w, "Zone", {0, 0, 0}, glm::vec3(1), true);
    // Two colliders without a body stay silent although they overlap.
    EXPECT_EQ(stepAndTake(), Lines{});
    auto* body = board->object().add<lw::Rigidbody>();
    // This body is not kinematic, so gravity would otherwise act on the board.
    body->useGravity = false;
    EXPECT_EQ(stepAndTake(), (Lines{"Board<-Zone", "Zone<-Board"}));
    body->setEnabled(false);
    step();
    body->setEnabled(true);
    // Neither collider moved: losing the body ended the contact, and getting it back starts a new
    // one.
    EXPECT_EQ(stepAndTake(), (Lines{"Board<-Zone", "Zone<-Board"}));
}

TEST_F(Triggers, OrientedBoxesOnlyMeetWhereTheyReallyOverlap) {
    // A long plank turned 45 degrees: its axis-aligned bounds reach far beyond it.
    lw::BoxCollider* plank = addBox(w, "Plank", {0, 0, 0}, {1, 1, 10});
    plank->transform().setEulerAngles({0, 45, 0});
    auto* ball = w.createObject("Ball")->add<lw::SphereCollider>();
    // The ball is not made with addBox, so it needs its log added by hand to record anything.
    ball->object().add<TriggerLog>();
    ball->isTrigger = true;
    addKinematicBody(&ball->object());
    ball->transform().setPosition({3, 0, -3}); // beside the plank, inside its bounds
    EXPECT_EQ(stepAndTake(), Lines{});
    ball->transform().setPosition({3, 0, 3}); // on the plank's axis
    EXPECT_EQ(stepAndTake(), (Lines{"Plank<-Ball", "Ball<-Plank"}));

    // A car pitched nose-up clears a low kerb just ahead of its front.
    TriggerLog::lines().clear();
    lw::BoxCollider* car = addBox(w, "Car", {20, 0.7f, 0}, {2, 1, 4}, true);
    addKinematicBody(&car->object());
    addBox(w, "Kerb", {20, 0.25f, 2.1f}, {2, 0.5f, 0.4f});
    // The level car spans y = 0.2 to 1.2 and ends at z = 2; the kerb is 0.5 high and begins at z =
    // 1.9, so they overlap.
    step();
    EXPECT_EQ(TriggerLog::take(), (Lines{"Car<-Kerb", "Kerb<-Car"})) << "level, its front corner reaches the kerb";
    car->transform().setPosition({20, 5, 0});
    // Lifting the car away for a step ends the contact. Without this, the empty result below could
    // just mean that the old overlap was still going on.
    step();
    car->transform().setPosition({20, 0.7f, 0});
    // The lower front edge rises to about y = 0.91, clear of the kerb's top at 0.5. The rear dips,
    // so the car's bounds still reach the kerb and only the turned shapes tell them apart.
    car->transform().setEulerAngles({-20, 0, 0}); // pitch up: the nose rises
    EXPECT_EQ(stepAndTake(), Lines{});
}

// A collider deep in a hierarchy, its placement changed from above or by its
// own fields while nothing else moves: the next step must see it where it now
// is, in contacts and in queries, and nowhere else.
struct Chain {
    lw::Object* level[5];   // level[0] the root; each 2 ahead of its parent
    lw::BoxCollider* leaf;  // a trigger body 2 ahead of level[4]: at z = 10
    lw::Object* elsewhere;  // an unrelated object at x = 50
};
struct MoveCase {
    const char* name;
    std::function<void(lw::World&, Chain&)> change;
    glm::vec3 expected; // the leaf's world centre afterwards
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class StalePlacement : public Triggers, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(StalePlacement, StepSeesTheColliderWhereItNowIs) {
    const MoveCase& c = GetParam();
    Chain chain{};
    for (int i = 0; i < 5; ++i) {
        chain.level[i] = w.createObject("L" + std::to_string(i), i ? chain.level[i - 1] : nullptr);
        // The root is at z = 0 and each level adds 2, which puts level[4] at z = 8 and gives the
        // leaf a local offset of 2.
        chain.level[i]->transform().setLocalPosition({0, 0, i ? 2.0f : 0.0f});
    }
    chain.leaf = addBox(w, "Leaf", {0, 0, 10}, glm::vec3(1), true, chain.level[4]);
    addKinematicBody(&chain.leaf->object());
    chain.elsewhere = w.createObject("Elsewhere");
    chain.elsewhere->transform().setPosition({50, 0, 0});
    // Waits at the place where the change should bring the leaf; a solid without a body, it can
    // pair with the leaf, which has both the trigger and the body.
    addBox(w, "Zone", c.expected, glm::vec3(2));
    // Lets the scene come to rest, so the change below is the sole reason for the leaf's placement
    // to be refreshed.
    step(3);
    // Also guards the case itself: a zone already touching the leaf would log here.
    ASSERT_EQ(TriggerLog::take(), Lines{});

    c.change(w, chain);
    step();
    // Compares the case's expected centre with the shape worked out from the transforms, so a
    // mistake in the numbers is not taken for a stale contact.
    ASSERT_LT(glm::length(chain.leaf->worldShape().center - c.expected), 1e-3f) << "the case itself is wrong";
    Lines got = TriggerLog::take();
    // The leaf is older than the zone except where a case makes it anew, which turns the delivery
    // order round; sorting lets one expectation serve both.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Lines{"Leaf<-Zone", "Zone<-Leaf"}));
    auto& physics = w.service<lw::PhysicsWorld>();
    // Reads chain.leaf at call time, because a change may have put a new collider there.
    auto holdsLeaf = [&](const glm::vec3& at) {
        const auto found = physics.overlapSphere(at, 0.1f);
        return std::find(found.begin(), found.end(), chain.leaf) != found.end();
    };
    EXPECT_TRUE(holdsLeaf(c.expected));
    // The cases move the leaf far enough that its new shape doesn't cover the old centre; even the
    // leaf scaled to size 3 begins at z = 12.5.
    EXPECT_FALSE(holdsLeaf({0, 0, 10})) << "still seen at the old place";
    step(2);
    EXPECT_EQ(TriggerLog::take(), Lines{}) << "one enter per overlap";
}

// The expected centres follow from the chain. Moving level[3] sideways gives x = 20 and leaves z
// at 10. Turning the root by 90 degrees takes +z to +x. Scaling level[4] stretches the leaf's
// offset from 2 to 6, so 8 + 6 = 14. Reparenting without keeping the place keeps local offsets: 2
// for the leaf alone, or 2 + 2 + 2 + 2 = 8 from level[2] down. The leaf's own centre adds 15 to
// 10.
INSTANTIATE_TEST_SUITE_P(
    Changes, StalePlacement,
    ::testing::Values(
        MoveCase{"GrandParentMoves", [](lw::World&, Chain& c) { c.level[3]->transform().setLocalPosition({20, 0, 2}); },
                 {20, 0, 10}},
        MoveCase{"RootFiveLevelsUpTurns", [](lw::World&, Chain& c) { c.level[0]->transform().rotate({0, 90, 0}); },
                 {10, 0, 0}},
        MoveCase{"ParentScales", [](lw::World&, Chain& c) { c.level[4]->transform().setLocalScale({3, 3, 3}); },
                 {0, 0, 14}},
        MoveCase{"ReparentedWithoutKeepingPlace",
                 [](lw::World&, Chain& c) { c.leaf->object().setParent(c.elsewhere, false); }, {50, 0, 2}},
        MoveCase{"AncestorReparented", [](lw::World&, Chain& c) { c.level[2]->setParent(c.elsewhere, false); },
                 {50, 0, 8}},
        MoveCase{"OwnCentreChanges", [](lw::World&, Chain& c) { c.leaf->center = {0, 0, 15}; }, {0, 0, 25}},
        MoveCase{"OtherCollidersOnItsObjectSwitchedOff",
                 [](lw::World&, Chain& c) {
                     // Three colliders share the leaf's transform; the middle
                     // one, then the newest, leave before the move.
                     auto* older = c.leaf->object().add<lw::BoxCollider>();
                     auto* newer = c.leaf->object().add<lw::BoxCollider>();
                     older->setEnabled(false);
                     newer->setEnabled(false);
                     // Moves an ancestor once the two neighbours have left; the leaf, the one
                     // still enabled on that transform, must be carried along.
                     c.level[3]->transform().setLocalPosition({20, 0, 2});
                 },
                 {20, 0, 10}},
        MoveCase{"DestroyedAndMadeAgain",
                 [](lw::World& w, Chain& c) {
                     // Switched off first, so its slot is free for the new one at once.
                     c.leaf->object().setActive(false);
                     w.destroy(&c.leaf->object());
                     // The position is in world space, so the leaf lands at z = 32 although
                     // level[1] is at z = 2. The same name keeps the expected lines valid, and
                     // storing the pointer directs the later checks to the new collider.
                     c.leaf = addBox(w, "Leaf", {0, 0, 32}, glm::vec3(1), true, c.level[1]);
                     addKinematicBody(&c.leaf->object());
                 },
                 {0, 0, 32}}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// A collider's own fields set from code between steps, nothing moving: the
// next step sees the new shape.
struct FieldCase {
    // More than a label: the test compares it to choose the collider type and the expected
    // partner, so renaming a case means changing those comparisons too.
    const char* name;
    std::function<void(lw::Collider&)> change;
};
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class FieldChange : public Triggers, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldChange, NextStepSeesTheNewShape) {
    // A car part that is no trigger, 3 units short of a zone and touching a
    // wall (no pair while neither is a trigger).
    lw::Object* part = w.createObject("Part");
    part->add<TriggerLog>();
    // The body is on the part itself, so the zone can pair with it from the start and distance
    // alone keeps them apart.
    addKinematicBody(part);
    lw::Collider* c = std::string(GetParam().name) == "SphereRadiusGrows"
                          ? static_cast<lw::Collider*>(part->add<lw::SphereCollider>())
                          : part->add<lw::BoxCollider>();
    if (auto* ball = dynamic_cast<lw::SphereCollider*>(c)) ball->radius = 0.5f;
    addBox(w, "Zone", {0, 0, 4}, glm::vec3(1), true);
    // Its face at z = -0.5 just touches the part's back face.
    addBox(w, "Wall", {0, 0, -1}, glm::vec3(1));
    step(3);
    ASSERT_EQ(TriggerLog::take(), Lines{});
    GetParam().change(*c);
    step();
    Lines got = TriggerLog::take();
    std::sort(got.begin(), got.end());
    // This is the one case that meets the wall: the part becomes a trigger while already touching
    // it, and touching counts as overlapping. In the other cases the wall stays silent even if the
    // part grows into it, because neither is a trigger.
    const bool wall = std::string(GetParam().name) == "TriggerSwitchedOn";
    EXPECT_EQ(got, wall ? (Lines{"Part<-Wall", "Wall<-Part"}) : (Lines{"Part<-Zone", "Zone<-Part"}));
    step(2);
    EXPECT_EQ(TriggerLog::take(), Lines{}) << "one enter per overlap";
}

// The zone begins at z = 3.5. A box 7.2 deep and a sphere of radius 3.6 both reach 3.6, and a unit
// box shifted by 3.2 reaches 3.7, so each crosses over by a small amount.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldChange,
    ::testing::Values(FieldCase{"BoxSizeGrows", [](lw::Collider& c) { static_cast<lw::BoxCollider&>(c).size.z = 7.2f; }},
                      FieldCase{"SphereRadiusGrows",
                                [](lw::Collider& c) { static_cast<lw::SphereCollider&>(c).radius = 3.6f; }},
                      FieldCase{"CentreShifts", [](lw::Collider& c) { c.center = {0, 0, 3.2f}; }},
                      FieldCase{"TriggerSwitchedOn", [](lw::Collider& c) { c.isTrigger = true; }}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

// The incremental contact bookkeeping against a brute-force recount of every
// pair, over random motion, switching and destruction. Pairs that a moving
// body passed through within the frame count as met too: the recount samples
// each pair's straight paths finely, once as they are and once grown by a
// hair, so that grazing contacts are neither demanded nor forbidden.
TEST_F(Triggers, IncrementalContactsMatchBruteForce) {
    // A fixed seed makes a failing frame come up again on the next run.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-6, 6), z(0, 60), size(0.5f, 3), unit(0, 1);
    struct Item {
        // Null once the object has been destroyed; the entry stays in the list, so each use checks
        // it first.
        lw::Collider* collider;
        bool body;
        bool wasOn = false;   // placed by the last step
        glm::vec3 from{0.0f}; // its centre there
        bool moved = false;   // translated this frame
    };
    std::vector<Item> items;
    for (int i = 0; i < 120; ++i) {
        // About three in ten get a body; the rest act as level geometry and don't move.
        const bool body = unit(rng) < 0.3f;
        const std::string name = "C" + std::to_string(i);
        lw::Collider* c;
        if (unit(rng) < 0.5f) {
            c = addBox(w, name, {x(rng), 0, z(rng)}, {size(rng), size(rng), size(rng)}, unit(rng) < 0.4f);
            c->transform().setEulerAngles({0, unit(rng) * 360, 0});
        } else {
            auto* s = w.createObject(name)->add<lw::SphereCollider>();
            s->object().add<TriggerLog>();
            // The drawn size is used as a diameter, so balls and boxes cover the same range.
            s->radius = size(rng) * 0.5f;
            s->isTrigger = unit(rng) < 0.4f;
            s->transform().setPosition({x(rng), 0, z(rng)});
            c = s;
        }
        if (body) addKinematicBody(&c->object());
        // wasOn starts out false, so the first frame expects no swept contacts from colliders that
        // have no earlier place.
        items.push_back({c, body});
    }
    using Pairs = std::set<std::pair<std::string, std::string>>;
    // Returns a shifted and enlarged copy. Both halfSize and radius grow, so it serves boxes and
    // spheres, and the bounds follow so that they still enclose the shape.
    auto grown = [](lw::ColliderShape s, float by, const glm::vec3& shift) {
        s.center += shift;
        s.halfSize += glm::vec3(by);
        s.radius += by;
        s.bounds = {s.bounds.min + shift - glm::vec3(by), s.bounds.max + shift + glm::vec3(by)};
        return s;
    };
    // Pairs that may trigger and overlap now, and those met on the way, strictly or with a margin.
    auto recount = [&](Pairs& now, Pairs& metStrict, Pairs& metLoose) {
        for (size_t i = 0; i < items.size(); ++i)
            for (size_t j = i + 1; j < items.size(); ++j) {
                lw::Collider* a = items[i].collider;
                lw::Collider* b = items[j].collider;
                if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
                // The same rule as in PairRules. The same-body condition isn't needed, as each
                // body here has one collider.
                if (!(a->isTrigger || b->isTrigger) || !(items[i].body || items[j].body)) continue;
                const auto names = std::minmax(a->object().name(), b->object().name());
                const lw::ColliderShape sa = a->worldShape(), sb = b->worldShape();
                if (sa.overlaps(sb)) now.insert(names);
                auto motion = [](const Item& it, const lw::ColliderShape& s) {
                    // A collider that was off or not yet placed at the last step has no start
                    // point, so it counts where it is now and not along a path.
                    return it.moved && it.wasOn ? s.center - it.from : glm::vec3(0.0f);
                };
                const glm::vec3 ma = motion(items[i], sa), mb = motion(items[j], sb);
                // With both sides standing still there is no path to sample; the overlap test
                // above has covered them.
                if (ma == glm::vec3(0.0f) && mb == glm::vec3(0.0f)) continue;
                constexpr int samples = 400;
                for (int k = 0; k <= samples; ++k) {
                    // Runs from 1 at the start of the frame to 0 at its end, and the shapes are
                    // shifted back from where they are now. For a move of 1.2, back = 0.5 puts the
                    // shape 0.6 behind. Both sides use the same value, so paths that cross at
                    // different moments don't count.
                    const float back = 1.0f - float(k) / float(samples);
                    if (grown(sa, 0, -ma * back).overlaps(grown(sb, 0, -mb * back))) metStrict.insert(names);
                    if (grown(sa, 0.01f, -ma * back).overlaps(grown(sb, 0.01f, -mb * back))) metLoose.insert(names);
                }
            }
    };
    // The pairs overlapping at the end of the previous frame; they must not be reported again
    // while that lasts.
    Pairs before;
    for (int frame = 0; frame < 40; ++frame) {
        for (Item& it : items) {
            it.moved = false;
            if (!it.collider) continue;
            const float r = unit(rng);
            // One draw picks at most one action per collider: a body below 0.5 moves, the
            // following bands switch the collider, flip its trigger flag or destroy it, and 0.545
            // or more leaves it alone.
            if (it.body && r < 0.5f) {
                // At most 0.6 in x and 1.8 in z, about 1.9 units a frame, which leaves less than
                // 0.005 between two of the 400 samples.
                it.collider->transform().translate({x(rng) * 0.1f, 0, x(rng) * 0.3f});
                it.moved = true;
            } else if (r < 0.53f) it.collider->setEnabled(!it.collider->enabled());
            else if (r < 0.54f) it.collider->isTrigger = !it.collider->isTrigger;
            else if (r < 0.545f) {
                // Switched off first, so it leaves physics now rather than at the end of the frame.
                it.collider->object().setActive(false);
                // The object goes away during the coming step, so the pointer is cleared now and
                // not read again.
                w.destroy(&it.collider->object());
                it.collider = nullptr;
            }
        }
        step();
        Pairs now, metStrict, metLoose;
        // Counted after the step, so it describes the same placements the step worked with.
        recount(now, metStrict, metLoose);
        Pairs got;
        for (const std::string& line : TriggerLog::take()) {
            const size_t at = line.find("<-");
            // Sorting the two names turns "C1<-C2" and "C2<-C1" into one pair, since a contact
            // logs a line for each side.
            got.insert(std::minmax(line.substr(0, at), line.substr(at + 2)));
        }
        // An overlap that exists now must have been there before or been reported in this frame.
        for (const auto& p : now) EXPECT_TRUE(before.count(p) || got.count(p)) << "frame " << frame << ": " << p.first << " " << p.second;
        for (const auto& p : metStrict)
            EXPECT_TRUE(before.count(p) || got.count(p)) << "frame " << frame << ": passed " << p.first << " " << p.second;
        // The reverse check: a reported pair must be new, and must overlap now or have come within
        // the margin on the way.
        for (const auto& p : got) {
            EXPECT_FALSE(before.count(p)) << "frame " << frame << ": again " << p.first << " " << p.second;
            EXPECT_TRUE(now.count(p) || metLoose.count(p)) << "frame " << frame << ": never met " << p.first << " " << p.second;
        }
        // Stops at the first frame with a mismatch, so its messages are not buried under those of
        // later frames.
        if (HasFailure()) break;
        // Takes the overlaps at the frame's end and leaves out pairs passed on the way, which have
        // parted again and may be reported anew next frame.
        before = now;
        for (Item& it : items) {
            it.wasOn = it.collider && it.collider->isActiveAndEnabled();
            // The centre after this step is where the next frame's motion starts.
            if (it.wasOn) it.from = it.collider->worldShape().center;
        }
    }
}

} // namespace
