// Kinematic bodies are followed along their motion within a step: a long
// frame must not carry a fast car across a thin trigger unseen, and a jump
// must not sweep across everything between its two places.
#include "TriggerLog.h"

#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Lines = std::vector<std::string>;

class Sweeps : public ::testing::Test {
protected:
    void SetUp() override {
        TriggerLog::lines().clear();
        // The car: a kinematic moving root carrying a solid box, 1 deep.
        root = w.createObject("Root");
        root->add<TriggerLog>();
        addKinematicBody(root);
        car = addBox(w, "Car", {0, 0.5f, 0}, glm::vec3(1), false, root);
    }
    // A gate 2 deep across the road at z.
    lw::BoxCollider* gate(const std::string& name, float z) { return addBox(w, name, {0, 0.5f, z}, {6, 2, 2}, true); }
    Lines frame(float dt = 0.1f) {
        w.frame(dt);
        return TriggerLog::take();
    }
    void driveTo(float z) { root->transform().setPosition({0, 0, z}); }

    lw::World w;
    lw::Object* root = nullptr;
    lw::BoxCollider* car = nullptr;
};

const Lines kGateMet{"Car<-Gate", "Root<-Gate", "Gate<-Car"};

TEST_F(Sweeps, ACarCrossingAThinGateInOneStepMeetsItOnce) {
    gate("Gate", 30);
    EXPECT_EQ(frame(), Lines{});
    driveTo(60); // 600 units per second for a tenth of a second
    EXPECT_EQ(frame(), kGateMet);
    driveTo(120);
    EXPECT_EQ(frame(), Lines{}) << "met once; the next step does not meet it again";
    EXPECT_EQ(frame(), Lines{}) << "nor does standing still";
    // Not left "inside" it: driving back through is a new meeting.
    driveTo(60);
    EXPECT_EQ(frame(), Lines{});
    driveTo(0);
    EXPECT_EQ(frame(), kGateMet);
    // Stopping inside, then leaving: one meeting for the whole stay.
    driveTo(30);
    EXPECT_EQ(frame(), kGateMet);
    driveTo(90);
    EXPECT_EQ(frame(), Lines{});
}

TEST_F(Sweeps, GatesPassedInOneStepAreMetNearestFirst) {
    // Created far one first, so creation order alone would put it first.
    gate("Far", 40);
    gate("Near", 20);
    frame();
    driveTo(60);
    EXPECT_EQ(frame(), (Lines{"Car<-Near", "Root<-Near", "Near<-Car", "Car<-Far", "Root<-Far", "Far<-Car"}));
    // Driving back, the far one is met first.
    driveTo(0);
    EXPECT_EQ(frame(), (Lines{"Car<-Far", "Root<-Far", "Far<-Car", "Car<-Near", "Root<-Near", "Near<-Car"}));
}

TEST_F(Sweeps, TwoMovingBodiesMeetOnlyWhenTheirPathsCrossAtOnce) {
    // A second kinematic box crossing the road at z = 30, from x = -10 to +10.
    lw::BoxCollider* cross = addBox(w, "Cross", {-10, 0.5f, 30}, glm::vec3(1), true);
    addKinematicBody(&cross->object());
    frame();
    // The car is at z = 30 halfway through the step, and so is the crossing box at x = 0.
    driveTo(60);
    cross->transform().setPosition({10, 0.5f, 30});
    EXPECT_EQ(frame(), (Lines{"Car<-Cross", "Root<-Cross", "Cross<-Car"}));
    // Back again, the crossing box now starting at the car's lane: it is
    // 10 units aside by the time the car reaches z = 30.
    cross->transform().setPosition({0, 0.5f, 30});
    EXPECT_EQ(frame(), Lines{});
    driveTo(0);
    cross->transform().setPosition({20, 0.5f, 30});
    EXPECT_EQ(frame(), Lines{}) << "their paths' bounds meet, the boxes do not";
}

// Ways to go from z = 0 to beyond the gate at 30 that are not a drive.
struct JumpCase {
    const char* name;
    std::function<void(lw::World&, lw::Object* root, lw::BoxCollider* car)> jump;
    float dt;
};
void PrintTo(const JumpCase& c, std::ostream* os) { *os << c.name; }

class Jumps : public Sweeps, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(Jumps, AreMetWhereTheyLandNotAlongTheWay) {
    gate("Gate", 30);
    frame();
    GetParam().jump(w, root, car);
    EXPECT_EQ(frame(GetParam().dt), Lines{});
    EXPECT_EQ(frame(GetParam().dt), Lines{}) << "nor later";
}

void putAt60(lw::Object* root) { root->transform().setPosition({0, 0, 60}); }

INSTANTIATE_TEST_SUITE_P(
    Sweeps, Jumps,
    ::testing::Values(
        // 60 units in 1/60 s is 3,600 units per second: beyond maxSweepSpeed.
        JumpCase{"TooFastToBeADrive", [](lw::World&, lw::Object* root, lw::BoxCollider*) { putAt60(root); }, 1.0f / 60.0f},
        JumpCase{"MarkedAsATeleport",
                 [](lw::World&, lw::Object* root, lw::BoxCollider*) {
                     putAt60(root);
                     root->get<lw::Rigidbody>()->markTeleported();
                 },
                 0.1f},
        JumpCase{"WhileTimeStands",
                 [](lw::World& w, lw::Object* root, lw::BoxCollider*) {
                     w.setTimeScale(0);
                     putAt60(root);
                 },
                 0.1f},
        JumpCase{"ReparentedOntoABodyAhead",
                 [](lw::World& w, lw::Object*, lw::BoxCollider* car) {
                     lw::Object* ahead = w.createObject("Ahead");
                     ahead->transform().setPosition({0, 0, 60});
                     addKinematicBody(ahead);
                     car->object().setParent(ahead, false);
                 },
                 0.1f},
        JumpCase{"PlacedBeforeItsFirstStep",
                 [](lw::World&, lw::Object* root, lw::BoxCollider* car) {
                     // Switched on again (as a new object would be), then moved in the same frame.
                     car->setEnabled(false);
                     car->setEnabled(true);
                     putAt60(root);
                 },
                 0.1f}),
    [](const ::testing::TestParamInfo<JumpCase>& info) { return std::string(info.param.name); });

TEST_F(Sweeps, LevelGeometryMovedFastStillNeverMeetsItself) {
    // A bodiless box dragged across a trigger: neither has a body, nothing happens.
    lw::BoxCollider* crate = addBox(w, "Crate", {0, 0.5f, -50}, glm::vec3(1));
    gate("Gate", -30);
    frame();
    crate->transform().setPosition({0, 0.5f, 0});
    EXPECT_EQ(frame(), Lines{});
}

} // namespace
