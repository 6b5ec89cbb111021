// Particle bursts and trail ribbons: their simulation through the frame loop,
// and how they (and sprites) reach the screen.
#include "GlFixture.h"

#include "platform/core/Engine.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/TrailRibbon.h"

#include <gtest/gtest.h>

namespace lw {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Returns the burst unplayed, so a caller can still fill in `custom`, which the default style
// uses, before calling play().
ParticleBurst* burstAt(World& w, glm::vec3 p, BurstStyle style = BurstStyle::custom) {
    Object* o = w.createObject("Burst");
    o->transform().setLocalPosition(p);
    auto* b = o->add<ParticleBurst>();
    b->style = style;
    return b;
}

// Runs whole frames until `seconds` is covered. The small slack stops float rounding from adding a
// frame: 0.1 s gives 6 frames, not 7.
void run(World& w, float seconds) {
    for (float t = 0; t < seconds - 1e-6f; t += kDt) w.frame(kDt);
}

TEST(ParticleBurst, EveryStyleThrowsItsCountAndIsGoneAfterItsLifetime) {
    for (BurstStyle style : {BurstStyle::sparks, BurstStyle::glitter, BurstStyle::blast, BurstStyle::dust}) {
        SCOPED_TRACE(enumName(style));
        World w;
        ParticleBurst* b = burstAt(w, {1, 2, 3}, style);
        const BurstSettings s = ParticleBurst::preset(style);
        b->play();
        // play() throws the full count at once. No frame has run yet, so every particle is still
        // at the object's position.
        ASSERT_EQ(int(b->particles().size()), s.count);
        for (const auto& p : b->particles()) EXPECT_EQ(p.position, glm::vec3(1, 2, 3));
        EXPECT_EQ(ParticleBurst::allLive(w).size(), 1u);
        // Two spare frames, so that a particle due to expire right at the end of the lifetime has
        // gone as well.
        run(w, s.lifetime + 2 * kDt);
        EXPECT_FALSE(b->playing());
        EXPECT_TRUE(ParticleBurst::allLive(w).empty());
    }
}

TEST(ParticleBurst, ParticlesFlyInTheirConeFallByGravityAndChangeOverLife) {
    World w;
    ParticleBurst* b = burstAt(w, {0, 0, 0});
    b->custom.count = 200;
    b->custom.spread = 30.0f;
    b->custom.direction = {0, 0, 1}; // turned by the object below: world +x
    b->custom.speed = 10.0f;
    b->custom.speedSpread = 0.5f;
    // Without gravity and drag the particles fly straight at constant speed, so the distance after
    // one second equals the launch speed.
    b->custom.gravity = 0.0f;
    b->custom.drag = 0.0f;
    b->custom.lifetime = 5.0f;
    // With no spread, all particles are equally far through their life after the step: 1 s of 5 s,
    // or 0.2. Size then runs from 2 towards 0 and reaches 1.6, and red and alpha go from 1 to 0.8.
    b->custom.lifetimeSpread = 0.0f;
    b->custom.startSize = 2.0f;
    b->custom.endSize = 0.0f;
    b->custom.startColor = {1, 0, 0, 1};
    b->custom.endColor = {0, 0, 1, 0};
    b->transform().setLocalEulerAngles({0, 90, 0});
    b->play();
    b->step(1.0f);
    for (const auto& p : b->particles()) {
        // The x of a unit vector is the cosine of its angle to world +x. The clamp keeps a rounded
        // value just above 1 from turning acos into NaN.
        const float angle = glm::degrees(std::acos(std::clamp(glm::normalize(p.position).x, -1.0f, 1.0f)));
        EXPECT_LE(angle, 30.01f);
        const float flown = glm::length(p.position);
        EXPECT_GE(flown, 5.0f - 1e-3f); // speed x (1 - spread .. 1)
        EXPECT_LE(flown, 10.0f + 1e-3f);
        EXPECT_NEAR(b->sizeOf(p), 1.6f, 1e-4f); // a fifth of the way through its life
        EXPECT_NEAR(b->colorOf(p).r, 0.8f, 1e-4f);
        EXPECT_NEAR(b->colorOf(p).a, 0.8f, 1e-4f);
    }

    // Gravity alone: from rest, a fall of g t^2 / 2 (stepped, so a little more).
    b->clear();
    b->custom.speed = 0.0f;
    b->custom.gravity = 10.0f;
    b->custom.count = 1;
    b->play();
    // Adding to the velocity before moving, in each step, would give 10 * 0.0001 * (1 + 2 + ... +
    // 100) = 5.05 instead of the exact 5, which the tolerance of 0.06 allows for. The lifetime of
    // 5 s set above still holds, so the particle survives the second.
    for (int i = 0; i < 100; ++i) b->step(0.01f);
    ASSERT_EQ(b->particles().size(), 1u);
    EXPECT_NEAR(b->particles()[0].position.y, -5.0f, 0.06f);
}

TEST(ParticleBurst, BadSettingsAreClampedAndEffectsLeaveTheGameRandomnessAlone) {
    World w;
    ParticleBurst* b = burstAt(w, {0, 0, 0});
    b->custom.count = 100000;
    b->play();
    EXPECT_EQ(int(b->particles().size()), ParticleBurst::maxParticles);
    b->clear();
    b->custom.count = 10;
    b->custom.lifetime = -1.0f;
    // A negative lifetime leaves nothing alive even straight after play().
    b->play();
    EXPECT_FALSE(b->playing());

    // The same seed gives the same game numbers with or without effects playing.
    World quiet(nullptr, 9), busy(nullptr, 9);
    burstAt(busy, {0, 0, 0}, BurstStyle::blast)->play();
    run(busy, 0.1f);
    run(quiet, 0.1f);
    // A burst drawing from the world's own generator would have advanced it in `busy`, and the
    // next numbers would differ. Both worlds ran the same number of frames, so the burst is the
    // one difference between them.
    EXPECT_EQ(quiet.random().next(), busy.random().next());
}

TEST(ParticleBurst, PlaysOnEnableAndClearsWhenDeactivated) {
    World w;
    Object* o = w.createObject("Effect");
    // Inactive while the component is added and set up, so that it is first enabled after
    // playOnEnable has been set.
    o->setActive(false);
    auto* b = o->add<ParticleBurst>();
    b->style = BurstStyle::glitter;
    b->playOnEnable = true;
    EXPECT_FALSE(b->playing());
    o->setActive(true);
    EXPECT_TRUE(b->playing());
    o->setActive(false);
    // Switching the object off drops the particles at once; they are not paused or left to run
    // out.
    EXPECT_FALSE(b->playing());
    EXPECT_TRUE(ParticleBurst::allLive(w).empty());
}

TEST(ParticleBurst, AFollowingBurstRidesAlongWithItsObjectAndAPlainOneStaysBehind) {
    for (bool follow : {false, true}) {
        SCOPED_TRACE(follow ? "following" : "plain");
        World w;
        ParticleBurst* b = burstAt(w, {0, 0, 0});
        b->followObject = follow;
        b->custom.count = 10;
        // Speed and gravity are zero, so any movement can come from following alone.
        b->custom.speed = 0.0f;
        b->custom.gravity = 0.0f;
        b->custom.lifetime = 5.0f;
        b->play();
        // The car it sits on drives 150 a second along z for half a second.
        for (int i = 0; i < 30; ++i) {
            // 2.5 units a frame, ending at z = 75. The object moves before the frame runs, so a
            // following burst has caught up with the final position when it is checked. The 5 s
            // lifetime keeps particles alive for that check.
            b->transform().setPosition({0, 0, 150.0f * kDt * float(i + 1)});
            w.frame(kDt);
        }
        const float carZ = b->transform().position().z;
        for (const auto& p : b->particles()) EXPECT_NEAR(p.position.z, follow ? carZ : 0.0f, 1e-3f);
    }
}

TEST(TrailRibbon, LaysPointsBehindAMovingObjectAndLetsThemAgeOut) {
    World w;
    Object* car = w.createObject("Car");
    auto* trail = car->add<TrailRibbon>();
    trail->minDistance = 0.6f;
    trail->lifetime = 0.25f;
    trail->offset = {0, 0.5f, -2};
    for (int f = 0; f < 60; ++f) {
        // One unit a frame is more than minDistance, so each frame can lay a point.
        car->transform().setLocalPosition({0, 0, float(f)}); // 60 units a second
        w.frame(kDt);
    }
    const auto& pts = trail->points();
    ASSERT_GE(pts.size(), 2u);
    // The car stops at z = 59 and the offset puts the attach point 2 behind it.
    EXPECT_EQ(pts.front().position, glm::vec3(0, 0.5f, 57)); // the head follows the attach point
    EXPECT_EQ(pts.front().age, 0.0f);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        EXPECT_LE(pts[i].age, pts[i + 1].age) << "newest first";
        // The first gap is left out: the head moves with the attach point and may be closer than
        // minDistance to the last point laid.
        if (i > 0) {
            EXPECT_GE(glm::distance(pts[i].position, pts[i + 1].position), 0.6f - 1e-4f);
        }
    }
    EXPECT_LT(pts.back().age, 0.25f);
    // 15 frames fit into the lifetime, plus the head: 16 points, give or take one.
    EXPECT_NEAR(float(pts.size()), 0.25f * 60.0f + 1.0f, 1.5f); // one point a frame at this speed

    // Switched off, the tail runs out within its lifetime.
    trail->emitting = false;
    run(w, 0.25f + kDt);
    EXPECT_TRUE(trail->points().empty());
    EXPECT_TRUE(TrailRibbon::allLive(w).empty());
}

TEST(TrailRibbon, ItsStripFacesTheViewerAndNarrowsAndFadesAlongItsLife) {
    World w;
    Object* car = w.createObject("Car");
    auto* trail = car->add<TrailRibbon>();
    trail->width = 2.0f;
    trail->lifetime = 1.0f;
    trail->minDistance = 1.0f;
    trail->startColor = {1, 1, 1, 1};
    trail->endColor = {0, 0, 1, 0};
    for (int f = 0; f < 20; ++f) {
        car->transform().setLocalPosition({0, 0, float(f)});
        // Twenty frames of 1/40 s make the oldest point about 0.475 s old. With a lifetime of 1 s
        // that is also its `along`, hence the lower limit of 0.4 at the end.
        w.frame(1.0f / 40.0f);
    }
    std::vector<TrailRibbon::StripVertex> strip;
    trail->buildStrip({0, 50, 10}, strip); // seen from high above
    ASSERT_EQ(strip.size(), trail->points().size() * 2);
    for (size_t i = 0; i < strip.size(); i += 2) {
        // Each trail point yields two neighbouring vertices, one for each edge. The trail runs
        // along z and is seen from above, so the edges differ in x alone. At along = 0.25 they are
        // 1.5 apart with alpha 0.75. The sign is ignored because either edge may come first.
        const glm::vec3 across = strip[i + 1].position - strip[i].position;
        const float t = strip[i].along;
        EXPECT_NEAR(std::abs(across.x), 2.0f * (1.0f - t), 1e-3f) << "point " << i / 2;
        EXPECT_NEAR(across.y, 0.0f, 1e-3f);
        EXPECT_NEAR(across.z, 0.0f, 1e-3f);
        EXPECT_NEAR(strip[i].color.a, 1.0f - t, 1e-4f);
    }
    EXPECT_EQ(strip[0].along, 0.0f);
    EXPECT_GT(strip.back().along, 0.4f);
}

#ifdef LANEWAY_GL_TESTS

using gltest::GlFixture;
using gltest::near;
using gltest::Rgba;

using Effects = GlFixture;

TEST_F(Effects, SpritesBurstsAndRibbonsReachTheScreen) {
    addCamera();
    Texture t("Plain", 2, 2);
    for (int i = 0; i < 4; ++i) t.setPixel(i % 2, i / 2, {1, 1, 1, 1});
    TextureLibrary::of(*world).add(t);

    // A sprite two units wide, tinted blue, to the left.
    Object* s = world->createObject("Sprite");
    s->transform().setLocalPosition({-1.2f, 1.5f, 6});
    auto* sprite = s->add<SpriteRenderer>();
    sprite->sprite = "Plain";
    sprite->pixelsPerUnit = 2.0f;
    sprite->color = {0, 0, 1, 1};

    // A burst of big still green dots in the middle.
    ParticleBurst* b = burstAt(*world, {0, 0, 6});
    // With no speed the five dots stay on top of each other and cover the centre of the view.
    b->custom.count = 5;
    b->custom.speed = 0.0f;
    b->custom.gravity = 0.0f;
    b->custom.lifetime = 10.0f;
    b->custom.startSize = b->custom.endSize = 1.5f;
    b->custom.startColor = b->custom.endColor = {0, 1, 0, 1};
    b->play();

    // A ribbon swept across the lower part of the view.
    Object* car = world->createObject("Car");
    auto* trail = car->add<TrailRibbon>();
    trail->width = 1.0f;
    trail->lifetime = 5.0f;
    trail->startColor = trail->endColor = {1, 0, 0, 1};
    // Sweeps x from -3 to 3 in steps of 0.3. The 21 frames last 0.35 s, a small part of both
    // lifetimes, so the dots are still there and the ribbon has hardly narrowed.
    for (int f = 0; f <= 20; ++f) {
        car->transform().setLocalPosition({-3.0f + 0.3f * float(f), -2.0f, 6});
        world->frame(kDt);
    }
    render();
    EXPECT_TRUE(near(centre(), {0, 255, 0, 255}, 4)) << "dot";
    // Projects world positions to pixels by hand. At depth 6 the half height of the view is 6 *
    // tan(30°), about 3.46 units, and the half width is 0.75 of that because the frame is 48 x 64.
    // The sprite at (-1.2, 1.5) lands on pixel (13, 45), and the ribbon at y = -2 on row 14.
    const int spriteX = kWidth / 2 - int(1.2f / (6.0f * std::tan(glm::radians(30.0f)) * 0.75f) * kWidth / 2);
    const int spriteY = kHeight / 2 + int(1.5f / (6.0f * std::tan(glm::radians(30.0f))) * kHeight / 2);
    EXPECT_TRUE(near(at(spriteX, spriteY), {0, 0, 255, 255}, 2)) << "sprite";
    const int ribbonY = kHeight / 2 - int(2.0f / (6.0f * std::tan(glm::radians(30.0f))) * kHeight / 2);
    EXPECT_GT(at(kWidth / 2, ribbonY).r, 200) << "ribbon";
    // The five dots share one draw call, as does the whole ribbon.
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 3); // sprite, dots, ribbon
}

#endif

} // namespace
} // namespace lw
