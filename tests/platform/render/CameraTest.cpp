/*
 * Checks how a camera turns pixels into world rays and back, builds its matrices, is picked among
 * several, and limits draw distance by layer. The tests share a fixture with one tagged camera at
 * (1, 2, 3) facing world +x, so the expected vectors follow from that pose. Each test gets a fresh
 * world and may change the camera freely.
 */
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lw {
namespace {

void expectVec(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class Cameras : public ::testing::Test {
protected:
    Cameras() {
        Object* o = world.createObject("Main");
        o->setTag("MainCamera");
        cam = o->add<Camera>();
        cam->fieldOfView = 90.0f; // tan(45°) = 1 keeps the numbers plain
        cam->nearClip = 0.5f;
        o->transform().setPosition({1, 2, 3});
        o->transform().setEulerAngles({0, 90, 0}); // looking along world +x
    }
    World world;
    Camera* cam = nullptr;
    static constexpr float W = 800, H = 400; // aspect 2
};

TEST_F(Cameras, RayThroughTheCentreIsTheForwardAxis) {
    const Camera::Ray r = cam->screenPointToRay({W / 2, H / 2}, W, H);
    expectVec(r.direction, {1, 0, 0});
    // The near clip of 0.5 moves the origin along the forward axis, from x = 1 to x = 1.5.
    expectVec(r.origin, glm::vec3(1, 2, 3) + glm::vec3(0.5f, 0, 0)); // on the near plane
}

TEST_F(Cameras, RayThroughACornerSpansTheFieldOfView) {
    // Top-right pixel corner: one unit ahead, tan(45°) x aspect to the right, tan(45°) up.
    // The camera's right is world -z when it faces +x (left-handed: right = up x forward).
    const Camera::Ray r = cam->screenPointToRay({W, H}, W, H);
    // Forward (1, 0, 0), plus twice the right axis (0, 0, -1), plus up (0, 1, 0), gives (1, 1, -2)
    // before normalizing.
    expectVec(r.direction, glm::normalize(glm::vec3(1, 1, -2)));
    // Pixel (0, 0) is the bottom-left corner, so both the up and right parts change sign.
    const Camera::Ray bl = cam->screenPointToRay({0, 0}, W, H);
    expectVec(bl.direction, glm::normalize(glm::vec3(1, -1, 2)));
}

TEST_F(Cameras, WorldPointsProjectBackToTheirPixels) {
    const glm::vec2 pixels[] = {{400, 200}, {0, 0}, {800, 400}, {123.5f, 321.25f}};
    for (glm::vec2 px : pixels) {
        const Camera::Ray r = cam->screenPointToRay(px, W, H);
        // Every point on a ray must project to the ray's own pixel, so the distance 7 is
        // arbitrary.
        const glm::vec3 s = cam->worldToScreenPoint(r.point(7.0f), W, H);
        EXPECT_NEAR(s.x, px.x, 1e-2f);
        EXPECT_NEAR(s.y, px.y, 1e-2f);
        EXPECT_GT(s.z, 0.0f) << "in front of the camera";
    }
    EXPECT_LT(cam->worldToScreenPoint({-5, 2, 3}, W, H).z, 0.0f) << "behind the camera";
}

TEST_F(Cameras, MatricesFollowOurConventionAndGlClipSpace) {
    const glm::mat4 v = cam->viewMatrix();
    expectVec(glm::vec3(v * glm::vec4(1, 2, 3, 1)), {0, 0, 0});
    expectVec(glm::vec3(v * glm::vec4(11, 2, 3, 1)), {0, 0, 10}); // ahead is +z in camera space
    expectVec(glm::vec3(v * glm::vec4(1, 3, 3, 1)), {0, 1, 0});

    const glm::mat4 p = cam->projectionMatrix(2.0f);
    const glm::vec4 nearPt = p * glm::vec4(0, 0, cam->nearClip, 1);
    const glm::vec4 farPt = p * glm::vec4(0, 0, cam->farClip, 1);
    EXPECT_NEAR(nearPt.z / nearPt.w, -1.0f, 1e-4f);
    EXPECT_NEAR(farPt.z / farPt.w, 1.0f, 1e-3f);
    // At depth 1 the half height is tan(45°) = 1 and the half width is 2 × 1 = 2, so this point
    // lands on (1, 1) after the divide by w.
    const glm::vec4 corner = p * glm::vec4(2, 1, 1, 1); // the top-right edge one unit ahead
    EXPECT_NEAR(corner.x / corner.w, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y / corner.w, 1.0f, 1e-5f);
}

TEST_F(Cameras, LookAtTurnsTheForwardAxis) {
    cam->lookAt({1, 2, -7});
    expectVec(cam->screenPointToRay({W / 2, H / 2}, W, H).direction, {0, 0, -1});
}

TEST_F(Cameras, MainIsTheEnabledTaggedOrFlaggedCamera) {
    EXPECT_EQ(Camera::main(), cam);
    auto* intro = world.createObject("Intro")->add<Camera>();
    EXPECT_EQ(Camera::main(), cam) << "an untagged camera is not main";
    cam->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    intro->isMain = true;
    EXPECT_EQ(Camera::main(), intro);
    // From here both cameras qualify, cam by its tag and intro by its flag.
    cam->setEnabled(true);
    intro->depth = -1;
    const auto all = Camera::allEnabled(world);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], intro) << "lower depth draws first";

    World other;
    EXPECT_EQ(Camera::main(), nullptr) << "the running world is the newest";
    EXPECT_EQ(Camera::main(world), intro);
}

TEST_F(Cameras, TheScreenShowsTheEnabledCameraOfTheHighestDepth) {
    EXPECT_EQ(Camera::onTop(world), cam);
    auto* intro = world.createObject("Intro")->add<Camera>();
    EXPECT_EQ(Camera::onTop(world), intro) << "equal depths: the newest enabled";
    // Switching cam off and on makes it the latest enabled, which wins the tie at equal depth.
    cam->setEnabled(false);
    cam->setEnabled(true);
    EXPECT_EQ(Camera::onTop(world), cam);
    intro->depth = 1;
    EXPECT_EQ(Camera::onTop(world), intro) << "a higher depth wins, enabled earlier or not";
    intro->object().setActive(false);
    EXPECT_EQ(Camera::onTop(world), cam);
    cam->setEnabled(false);
    EXPECT_EQ(Camera::onTop(world), nullptr);
}

TEST_F(Cameras, CullDistancesFallBackToTheFarClip) {
    std::vector<float> d(32, 0.0f);
    d[13] = d[19] = 50.0f;
    cam->setLayerCullDistances(d);
    // Set after the distances on purpose: a layer whose distance is 0 uses the far clip as it
    // stands when asked.
    cam->farClip = 800.0f;
    EXPECT_EQ(cam->cullDistance(13), 50.0f);
    EXPECT_EQ(cam->cullDistance(19), 50.0f);
    EXPECT_EQ(cam->cullDistance(0), 800.0f);
    // A short list is padded to 32 layers and replaces the old one entirely, so layer 13 loses its
    // 50 and returns to 800.
    cam->setLayerCullDistances({5.0f});
    EXPECT_EQ(cam->layerCullDistances.size(), 32u);
    EXPECT_EQ(cam->cullDistance(0), 5.0f);
    EXPECT_EQ(cam->cullDistance(13), 800.0f);
}

} // namespace
} // namespace lw
