#include "platform/core/Engine.h"

#include <gtest/gtest.h>

namespace {

void expectVec(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Same rotation, whatever the sign of the quaternion.
void expectSameRotation(const glm::quat& a, const glm::quat& b) { EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f); }

class EulerRoundTrip : public ::testing::TestWithParam<glm::vec3> {};

TEST_P(EulerRoundTrip, ZxyConventionReadsBackInRange) {
    const glm::vec3 in = GetParam();
    const glm::quat q = lw::quatFromEuler(in);
    const glm::vec3 out = lw::eulerFromQuat(q);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(out[i], 0.0f);
        EXPECT_LT(out[i], 360.0f);
    }
    expectSameRotation(lw::quatFromEuler(out), q);
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(glm::vec3(0, 0, 0), glm::vec3(10, 20, 30), glm::vec3(-20, 0, 0),
                                           glm::vec3(0, -90, 0), glm::vec3(45, 135, -60), glm::vec3(89.9f, 10, 0),
                                           glm::vec3(90, 30, 0), glm::vec3(-90, 0, 20), glm::vec3(0, 360, 720),
                                           glm::vec3(170, 250, 300)));

TEST(Euler, AxesFollowTheConvention) {
    // Yaw 90 turns +z to +x; pitch +90 turns +z down; roll 90 turns +x up.
    expectVec(lw::quatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    expectVec(lw::quatFromEuler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    expectVec(lw::quatFromEuler({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
    // Order: roll first, then pitch, then yaw.
    const glm::quat q = lw::quatFromEuler({30, 40, 50});
    const glm::quat manual = lw::quatFromEuler({0, 40, 0}) * lw::quatFromEuler({30, 0, 0}) * lw::quatFromEuler({0, 0, 50});
    expectSameRotation(q, manual);
    EXPECT_NEAR(lw::eulerFromQuat(lw::quatFromEuler({-20, 0, 0})).x, 340.0f, 1e-3f);
}

TEST(Transform, WorldValuesComposeThroughParents) {
    lw::World w;
    lw::Object* parent = w.createObject("P");
    lw::Object* child = w.createObject("C", parent);
    parent->transform().setLocalPosition({10, 0, 0});
    parent->transform().setLocalEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    child->transform().setLocalPosition({0, 0, 1});
    expectVec(child->transform().position(), {12, 0, 0});
    expectVec(child->transform().forward(), {1, 0, 0});
    expectVec(child->transform().lossyScale(), {2, 2, 2});
    child->transform().setPosition({10, 5, 0});
    expectVec(child->transform().localPosition(), {0, 2.5f, 0});
    expectVec(parent->transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1});
}

TEST(Transform, ReparentingKeepsTheWorldPlacementOrNot) {
    lw::World w;
    lw::Object* a = w.createObject("A");
    a->transform().setLocalPosition({5, 1, 2});
    a->transform().setLocalEulerAngles({0, 30, 0});
    a->transform().setLocalScale({2, 1, 1});
    lw::Object* b = w.createObject("B");
    b->transform().setLocalPosition({1, 2, 3});
    b->transform().setLocalEulerAngles({10, 20, 0});
    const glm::vec3 pos = b->transform().position();
    const glm::quat rot = b->transform().rotation();

    b->setParent(a, true);
    expectVec(b->transform().position(), pos);
    expectSameRotation(b->transform().rotation(), rot);
    expectVec(b->transform().lossyScale(), {1, 1, 1});

    b->setParent(nullptr, true);
    expectVec(b->transform().position(), pos);
    b->setParent(a, false);
    expectVec(b->transform().localPosition(), {1, 2, 3});
    EXPECT_EQ(a->child(0), b);
    EXPECT_EQ(w.roots().size(), 1u);
}

TEST(Transform, MovesTurnsAndLooks) {
    lw::World w;
    lw::Transform& t = w.createObject("T")->transform();
    t.setEulerAngles({0, 90, 0});
    t.translate({0, 0, 2}, lw::Space::Self);
    expectVec(t.position(), {2, 0, 0});
    t.translate({0, 0, 2}, lw::Space::World);
    expectVec(t.position(), {2, 0, 2});

    t.setPosition({1, 0, 0});
    t.setRotation(glm::quat(1, 0, 0, 0));
    t.rotateAround({0, 0, 0}, {0, 1, 0}, 90);
    expectVec(t.position(), {0, 0, -1});
    expectVec(t.forward(), {1, 0, 0});

    t.setPosition({0, 0, 0});
    t.lookAt({0, 10, 10});
    expectVec(t.forward(), glm::normalize(glm::vec3(0, 1, 1)));
    expectVec(t.right(), {1, 0, 0});
    t.lookAt({0, 10, 0}); // straight up: still a valid rotation
    expectVec(t.forward(), {0, 1, 0});

    t.setRotation(glm::quat(1, 0, 0, 0));
    t.rotate(glm::vec3(0, 45, 0));
    t.rotate(glm::vec3(0, 45, 0));
    expectVec(t.forward(), {1, 0, 0});
}

} // namespace
