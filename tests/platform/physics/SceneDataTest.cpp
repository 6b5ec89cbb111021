/*
 * Loads a scene from JSON text, checks that the settings arrive in the components' fields, then
 * runs one frame to see the loaded colliders meet.
 */
#include "TriggerLog.h"

#include <gtest/gtest.h>

namespace {

// Colliders and bodies set up entirely from scene data, as the levels are.
TEST(PhysicsSceneData, CollidersAndBodiesLoadAndTrigger) {
    auto content = lw::Content::empty();
    // Comes before loading because the scene names the layer "Player", which has to resolve to
    // index 2.
    content->setLayers({"Default", "UI", "Player", "Obstacle"});
    content->addSceneText("Track", R"({"objects": [
        {"name": "MovingRoot", "position": [0, 0, 0], "components": [
            {"type": "Rigidbody", "isKinematic": true, "mass": 3, "useGravity": false, "drag": 0.5, "angularDrag": 1}],
         "children": [
            {"name": "Car", "tag": "Player", "layer": "Player", "components": [
                {"type": "TriggerLog"},
                {"type": "BoxCollider", "size": [2, 1.5, 4], "center": [0, 0.75, 0], "isTrigger": true}]}]},
        {"name": "Boost", "position": [0, 1, 2.2], "components": [
            {"type": "TriggerLog"}, {"type": "SphereCollider", "radius": 0.5, "isTrigger": true}]},
        {"name": "Switched", "position": [0, 0, 0], "components": [
            {"type": "TriggerLog"}, {"type": "BoxCollider", "enabled": false}]}
    ]})");
    lw::World w(content.get());
    ASSERT_TRUE(w.loadSceneNow("Track"));
    auto* body = w.find("MovingRoot")->get<lw::Rigidbody>();
    EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(body->mass, 3);
    EXPECT_FALSE(body->useGravity);
    auto* car = w.find("MovingRoot/Car")->get<lw::BoxCollider>();
    EXPECT_EQ(car->size, glm::vec3(2, 1.5f, 4));
    EXPECT_EQ(car->center, glm::vec3(0, 0.75f, 0));
    EXPECT_EQ(car->object().layer(), 2);
    EXPECT_EQ(w.find("Boost")->get<lw::SphereCollider>()->radius, 0.5f);

    // The log is one static list for the whole process, so lines from elsewhere must go first.
    TriggerLog::lines().clear();
    w.frame(1.0f / 60.0f);
    // The car's box ends at z = 2 and the boost sphere begins at 1.7, so they overlap. MovingRoot
    // has the body but no TriggerLog, hence no line for it.
    EXPECT_EQ(TriggerLog::take(), (std::vector<std::string>{"Car<-Boost", "Boost<-Car"}))
        << "the disabled collider takes no part";
}

} // namespace
