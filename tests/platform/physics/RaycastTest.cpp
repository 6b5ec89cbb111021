/*
 * Checks ray, line and overlap queries against small hand-placed scenes. The fixture builds one
 * world over content that names four layers, and box() puts unit cubes into it. The queries take
 * no world argument, yet they find what the test's own world holds. Most tests query straight
 * after placing, without running a frame; the placement test steps in between. Expected distances
 * are measured to the near face, half a unit before a cube's centre.
 */
#include "TriggerLog.h"

#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class Raycasts : public ::testing::Test {
protected:
    Raycasts() : content(makeContent()), w(content.get()) {}
    static std::unique_ptr<lw::Content> makeContent() {
        auto c = lw::Content::empty();
        // A layer's number is its place in this list: Default 0, UI 1, Player 2, Obstacle 3.
        c->setLayers({"Default", "UI", "Player", "Obstacle"});
        return c;
    }
    lw::BoxCollider* box(const std::string& name, const glm::vec3& at, int layer = 0, bool trigger = false,
                         lw::Object* parent = nullptr) {
        lw::BoxCollider* b = addBox(w, name, at, glm::vec3(1), trigger, parent);
        // Set after the collider was added, so the mask test also relies on queries seeing a later
        // layer change.
        b->object().setLayer(layer);
        return b;
    }
    void step() { w.frame(1.0f / 60.0f); }
    // Must stay above w: members are built in declaration order, so the world receives finished
    // content, and destroyed in reverse, so the content outlives it.
    std::unique_ptr<lw::Content> content;
    lw::World w;
};

TEST_F(Raycasts, NearestHitReportsColliderPointNormalAndDistance) {
    box("Far", {0, 0, 10});
    // Created second, so creation order cannot pass for nearness.
    lw::BoxCollider* near = box("Near", {0, 0, 5});
    lw::RaycastHit hit;
    // The direction has length 2, but distance comes back in world units: 5 - 0.5 = 4.5, not 2.25.
    ASSERT_TRUE(lw::Physics::raycast({0, 0, 0}, {0, 0, 2}, 100, lw::Layers::all, &hit));
    EXPECT_EQ(hit.collider, near);
    EXPECT_EQ(hit.object, &near->object());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_NEAR(glm::length(hit.point - glm::vec3(0, 0, 4.5f)), 0, 1e-5);
    EXPECT_NEAR(glm::length(hit.normal - glm::vec3(0, 0, -1)), 0, 1e-5);

    // Backwards from beyond both: the far one is nearer now.
    ASSERT_TRUE(lw::Physics::raycast({0, 0, 20}, {0, 0, -1}, 100, lw::Layers::all, &hit));
    EXPECT_EQ(hit.object->name(), "Far");
    // From z = 20 down to Far's upper face at 10.5.
    EXPECT_FLOAT_EQ(hit.distance, 9.5f);
}

TEST_F(Raycasts, LayerMasksSelectByName) {
    EXPECT_EQ(lw::Layers::nameToLayer("Obstacle"), 3);
    EXPECT_EQ(lw::Layers::nameToLayer("Nope"), -1);
    EXPECT_EQ(lw::Layers::layerToName(2), "Player");
    box("Player", {0, 0, 5}, 2);
    box("Obstacle", {0, 0, 10}, 3);
    struct Case {
        uint32_t mask;
        const char* expected; // nullptr: no hit
    } cases[] = {
        {lw::Layers::all, "Player"},
        {lw::Layers::mask({"Obstacle"}), "Obstacle"},
        {lw::Layers::mask({"Player", "Obstacle"}), "Player"},
        {lw::Layers::mask({"Default", "UI"}), nullptr},
        {0, nullptr},
    };
    for (const Case& c : cases) {
        lw::RaycastHit hit;
        const bool got = lw::Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, c.mask, &hit);
        EXPECT_EQ(got, c.expected != nullptr) << "mask " << c.mask;
        if (got && c.expected) {
            EXPECT_EQ(hit.object->name(), c.expected) << "mask " << c.mask;
        }
    }
    lw::LogCapture cap;
    // The misspelt name adds no bit and is logged, while the rest of the list still counts: Player
    // is layer 2, so the mask is 4.
    EXPECT_EQ(lw::Layers::mask({"Obstcle", "Player"}), 1u << 2);
    EXPECT_TRUE(cap.contains("unknown layer \"Obstcle\""));
}

TEST_F(Raycasts, CasterCanIgnoreItsOwnColliders) {
    lw::Object* car = w.createObject("Car");
    car->transform().setPosition({0, 0, 2});
    // Positions are world positions even with a parent, so the bumper spans z = 1.7 to 2.7 around
    // the ray's start at 2.
    box("Bumper", {0, 0, 2.2f}, 0, false, car);           // a child of the caster, around the origin
    box("Trigger", {0, 0, 3}, 0, true, w.find("Car/Bumper")); // and a grandchild
    box("Wall", {0, 0, 8});
    const glm::vec3 from = car->transform().position();
    lw::RaycastHit hit;
    ASSERT_TRUE(lw::Physics::raycast(from, {0, 0, 1}, 100, lw::Layers::all, &hit));
    EXPECT_EQ(hit.object->name(), "Trigger") << "the bumper contains the origin; the trigger is ahead";
    // Passing the car leaves out its whole subtree, child and grandchild alike, so the wall is
    // next.
    ASSERT_TRUE(lw::Physics::raycast(from, {0, 0, 1}, 100, lw::Layers::all, &hit, car));
    EXPECT_EQ(hit.object->name(), "Wall");
    ASSERT_TRUE(lw::Physics::linecast(from, {0, 0, 20}, lw::Layers::all, &hit, car));
    EXPECT_EQ(hit.object->name(), "Wall");
}

TEST_F(Raycasts, TriggersAreHitUnlessIgnored) {
    box("Zone", {0, 0, 5}, 0, true);
    box("Wall", {0, 0, 10});
    lw::RaycastHit hit;
    ASSERT_TRUE(lw::Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, lw::Layers::all, &hit));
    EXPECT_EQ(hit.object->name(), "Zone");
    // The null argument is the object to ignore; it has to be given to reach the trigger option
    // behind it.
    ASSERT_TRUE(lw::Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, lw::Layers::all, &hit, nullptr,
                                     lw::QueryTriggers::Ignore));
    EXPECT_EQ(hit.object->name(), "Wall");
}

TEST_F(Raycasts, LengthLimitsAndDegenerateRays) {
    box("Wall", {0, 0, 5}); // near face at z = 4.5
    const float nan = std::nanf("");
    EXPECT_FALSE(lw::Physics::raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
    EXPECT_TRUE(lw::Physics::raycast({0, 0, 0}, {0, 0, 1}, 4.6f));
    EXPECT_TRUE(lw::Physics::raycast({0, 0, 0}, {0, 0, 1})) << "no length: unlimited";
    EXPECT_FALSE(lw::Physics::raycast({0, 0, 0}, {0, 0, 0}, 100)) << "zero direction hits nothing";
    // A NaN component has to end in "no hit", just like the zero direction.
    EXPECT_FALSE(lw::Physics::raycast({0, 0, 0}, {0, nan, 1}, 100));
    EXPECT_FALSE(lw::Physics::raycast({0, 0, 0}, {0, 0, 1}, -1));
    EXPECT_FALSE(lw::Physics::linecast({0, 0, 0}, {0, 0, 4.4f}));
    EXPECT_TRUE(lw::Physics::linecast({0, 0, 0}, {0, 0, 4.6f}));
    // Equal ends give no direction to cast along, so this ends like the zero direction above.
    EXPECT_FALSE(lw::Physics::linecast({0, 0, 1}, {0, 0, 1})) << "a line of no length";
}

TEST_F(Raycasts, RayStartingInsideAColliderPassesThroughIt) {
    // A road slab whose top is the ground; cars sit on it.
    lw::BoxCollider* road = addBox(w, "Road", {0, -0.5f, 50}, {20, 1, 100});
    road->transform().setEulerAngles({0, 180, 0}); // road pieces are laid turned around
    lw::RaycastHit hit;
    ASSERT_TRUE(lw::Physics::raycast({0, 0, 10}, {0, -1, 0}, 5, lw::Layers::all, &hit)) << "on the surface";
    // An exact comparison: starting on the face and heading inwards must give 0, even with the
    // slab turned.
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_NEAR(glm::length(hit.normal - glm::vec3(0, 1, 0)), 0, 1e-5);
    EXPECT_FALSE(lw::Physics::raycast({0, 0, 10}, {0, 0, 1}, 5)) << "along the surface";
    EXPECT_FALSE(lw::Physics::raycast({0, -0.25f, 10}, {0, -1, 0}, 5)) << "from inside";
    EXPECT_TRUE(lw::Physics::raycast({0, 1, 10}, {0, -1, 0}, 5));
}

TEST_F(Raycasts, OrientedBoxesAndSpheres) {
    lw::BoxCollider* b = box("Turned", {0, 0, 10});
    b->transform().setEulerAngles({0, 45, 0});
    auto* ball = w.createObject("Ball")->add<lw::SphereCollider>();
    ball->radius = 1;
    ball->transform().setPosition({5, 0, 0});
    lw::RaycastHit hit;
    ASSERT_TRUE(lw::Physics::raycast({0, 0, 0}, {0, 0, 1}, 100, lw::Layers::all, &hit));
    // Half the diagonal of a unit square is about 0.707, so the corner is met at about 9.293.
    EXPECT_NEAR(hit.distance, 10 - std::sqrt(0.5f), 1e-4) << "the turned box's corner points at the ray";
    ASSERT_TRUE(lw::Physics::raycast({0, 0, 0.5f}, {1, 0, 0}, 100, lw::Layers::all, &hit));
    EXPECT_EQ(hit.collider, ball);
    // The ray passes 0.5 beside the centre of a sphere of radius 1, so half its chord is sqrt(1 -
    // 0.25), about 0.866.
    EXPECT_NEAR(hit.distance, 5 - std::sqrt(0.75f), 1e-4);
    EXPECT_NEAR(glm::dot(hit.normal, glm::normalize(hit.point - glm::vec3(5, 0, 0))), 1, 1e-4);
}

TEST_F(Raycasts, PlacementsAreThoseOfTheLastStepOrOfEnabling) {
    lw::BoxCollider* b = box("Crate", {0, 0, 0});
    b->transform().setPosition({0, 0, 30}); // moved after enabling, before any step
    // A placement left at the origin would fail here, because a ray starting inside a collider
    // passes through it.
    EXPECT_TRUE(lw::Physics::raycast({0, 0, 0}, {0, 0, 1}, 100)) << "a new collider is seen where it is";
    step();
    b->transform().setPosition({0, 0, 300});
    step();
    lw::RaycastHit hit;
    ASSERT_TRUE(lw::Physics::raycast({0, 0, 0}, {0, 0, 1}, 1000, lw::Layers::all, &hit));
    // A placement left over from the first step would give 29.5 instead.
    EXPECT_FLOAT_EQ(hit.distance, 299.5f);
}

TEST_F(Raycasts, OverlapQueriesListCollidersInCreationOrder) {
    box("A", {0, 0, 0});
    box("B", {1.2f, 0, 0}, 3);
    box("C", {5, 0, 0});
    auto names = [](const std::vector<lw::Collider*>& list) {
        std::vector<std::string> out;
        for (lw::Collider* c : list) out.push_back(c->object().name());
        return out;
    };
    // The sphere covers x = 0.4 to 0.8; A ends at 0.5 and B begins at 0.7.
    EXPECT_EQ(names(lw::Physics::overlapSphere({0.6f, 0, 0}, 0.2f)), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(names(lw::Physics::overlapSphere({0.6f, 0, 0}, 0.2f, lw::Layers::mask({"Obstacle"}))),
              (std::vector<std::string>{"B"}));
    // The second argument is half the size: x = 1.3 to 5.7 reaches both B and C, while a full size
    // of 2.2 would miss B.
    EXPECT_EQ(names(lw::Physics::overlapBox({3.5f, 0, 0}, {2.2f, 0.1f, 0.1f})), (std::vector<std::string>{"B", "C"}));
}

} // namespace
