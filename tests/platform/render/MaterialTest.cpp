/*
 * Checks how renderers share materials of equal value, when one gets its own copy, and how a
 * sprite works out its rectangle. The fixture loads two cars made from the same JSON, so a change
 * made through one renderer can be looked for through the other. sharedMaterial() reaches the
 * material in the slot as it is, while material() first gives the renderer its own copy, so the
 * choice between them decides what a test proves. The pool test needs no world: it calls
 * MaterialSlot::intern() and compares addresses, holding the returned pointers as long as a
 * material has to stay alive.
 */
#include "platform/core/Dump.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextureLibrary.h"

#include <gtest/gtest.h>

#include <limits>

namespace lw {
namespace {

// Two traffic cars from the same scene data: a body with two materials.
class Materials : public ::testing::Test {
protected:
    void SetUp() override {
        content = Content::empty();
        const char* car = R"({"type": "MeshRenderer", "mesh": "CarBody", "materials": [
            {"color": "#808080", "texture": "Road", "shader": "opaque"},
            {"color": [1, 1, 1], "shader": "transparent"}]})";
        // The same text goes into both objects, so their materials are parsed separately and are
        // the same only by value. Any sharing the tests see comes from that equality.
        content->addSceneText("Road", std::string(R"({"objects": [{"name": "A", "components": [)") + car +
                                          R"(]}, {"name": "B", "components": [)" + car + "]}]}");
        world = std::make_unique<World>(content.get());
        std::string error;
        // A fatal failure here makes gtest skip the test body, so no test goes on to use a and b
        // while they are still null.
        ASSERT_TRUE(world->loadSceneNow("Road", &error)) << error;
        a = world->find("A")->get<MeshRenderer>();
        b = world->find("B")->get<MeshRenderer>();
    }
    // Declared before the world because the world is built on a raw pointer to it: members are
    // destroyed in reverse order, so the world goes first.
    std::unique_ptr<Content> content;
    std::unique_ptr<World> world;
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;
};

TEST_F(Materials, EqualSceneMaterialsAreShared) {
    ASSERT_EQ(a->materialCount(), 2);
    EXPECT_EQ(a->materials[0].pointer(), b->materials[0].pointer());
    EXPECT_EQ(a->materials[1].pointer(), b->materials[1].pointer());
    EXPECT_NE(a->materials[0].pointer(), a->materials[1].pointer());
    EXPECT_EQ(a->sharedMaterial(1).shader, ShaderKind::transparent);

    // This writes to the one material both cars point at, which is why the new offset can be read
    // through b.
    a->sharedMaterial(0).mainTextureOffset = {0.5f, 0};
    EXPECT_EQ(b->sharedMaterial(0).mainTextureOffset, glm::vec2(0.5f, 0)) << "a shared change shows on both";
}

TEST_F(Materials, OwnMaterialIsCopiedOnFirstUseAndChangesOneRendererOnly) {
    // A traffic car gives its second material its own body colour.
    b->material(1).color = Color(1, 0, 0);
    EXPECT_EQ(a->sharedMaterial(1).color, Color(1, 1, 1));
    EXPECT_EQ(b->sharedMaterial(1).color, Color(1, 0, 0)) << "the renderer now draws its own copy";
    EXPECT_EQ(b->sharedMaterial(0).color, a->sharedMaterial(0).color) << "other slots stay shared";

    // The copy was already made by the first material(1) call above, so these calls must return
    // that same object and not copy again, or references held by callers would go stale.
    Material& own = b->material(1);
    EXPECT_EQ(&own, &b->material(1)) << "one copy, made once";

    // A scrolling texture on one renderer.
    a->material(0).mainTextureOffset = {2, 0};
    EXPECT_EQ(b->sharedMaterial(0).mainTextureOffset, glm::vec2(0, 0));

    // A copied slot does not share its renderer's own material.
    MaterialSlot copy = b->materials[1];
    // own() has to detach the copied slot first. If it wrote straight through, b's red would turn
    // blue here.
    copy.own().color = Color(0, 0, 1);
    EXPECT_EQ(b->sharedMaterial(1).color, Color(1, 0, 0));
}

TEST_F(Materials, TintChangesThisRendererAndTheDumpShowsIt) {
    Tintable& t = *a;
    // The tint is set through the Tintable interface, the way code that does not know the
    // renderer's type would do it.
    t.setTint(Color(0, 1, 0, 0.5f));
    EXPECT_EQ(t.tint(), Color(0, 1, 0, 0.5f));
    EXPECT_NE(b->tint(), Color(0, 1, 0, 0.5f)) << "the other car keeps its colour";
    const std::string dump = dumpObject(a->object()).dump();
    EXPECT_NE(dump.find("\"mainTextureOffset\""), std::string::npos);
    EXPECT_NE(dump.find("0.5"), std::string::npos) << dump;

    auto* bare = world->createObject("Bare")->add<MeshRenderer>();
    bare->setTint(Color(1, 0, 0));
    EXPECT_EQ(bare->materialCount(), 1) << "a renderer without materials gets one to tint";
}

// The pool hands out one material per value, as Material's == sees values:
// 0 and -0 are equal, a NaN equals nothing. Materials that have gone make room
// without disturbing the live ones.
TEST(MaterialPool, OneSharedMaterialPerEqualValue) {
    Material m;
    m.texture = "Road";
    // Held until the end of the test, so the later comparisons with it are against a live
    // material.
    const auto held = MaterialSlot::intern(m);
    EXPECT_EQ(MaterialSlot::intern(m), held);

    // -0.0f and 0.0f differ in their bits but compare equal, so a lookup by raw bytes would
    // wrongly make a second material here.
    Material negativeZero = m;
    negativeZero.mainTextureOffset = {-0.0f, 0.0f};
    EXPECT_EQ(MaterialSlot::intern(negativeZero), held) << "-0 == 0";

    Material other = m;
    other.shader = ShaderKind::unlit;
    EXPECT_NE(MaterialSlot::intern(other), held);

    Material nan = m;
    nan.color.a = std::numeric_limits<float>::quiet_NaN();
    // n1 is kept so that its address cannot be reused by the second NaN material, which would make
    // two different materials look like one.
    const auto n1 = MaterialSlot::intern(nan);
    EXPECT_NE(MaterialSlot::intern(nan), n1) << "a NaN is equal to nothing, so never shared";

    // Thousands of materials come and go (scene loads); the held one stays the one.
    for (int i = 0; i < 5000; ++i) {
        Material passing = m;
        // Red runs from 2.0 up to 2.9998 in steps of 0.0002, so every pass asks for a new value,
        // and its material is let go at the end of the check.
        passing.color.r = float(i) / 5000.0f + 2.0f;
        ASSERT_EQ(MaterialSlot::intern(passing)->color.r, passing.color.r);
    }
    EXPECT_EQ(MaterialSlot::intern(m), held);
    {
        Material once = m;
        once.texture = "Once";
        // p ends with this block, so the lookup after it meets a value whose material no longer
        // exists.
        const auto p = MaterialSlot::intern(once);
        EXPECT_EQ(MaterialSlot::intern(once), p);
    }
    Material once = m;
    once.texture = "Once";
    EXPECT_EQ(MaterialSlot::intern(once)->texture, "Once") << "a value whose material went is made again";

    // A shared material changed in place no longer stands for the value it had.
    Material plain = m;
    plain.texture = "Changed";
    const auto changed = MaterialSlot::intern(plain);
    changed->color = Color(0, 1, 0);
    // The pool must compare with what a material holds now. Trusting the value it was filed under
    // would hand out the green one for plain.
    const auto fresh = MaterialSlot::intern(plain);
    EXPECT_NE(fresh, changed);
    EXPECT_EQ(*fresh, plain);
    Material green = plain;
    green.color = Color(0, 1, 0);
    EXPECT_EQ(MaterialSlot::intern(green), changed) << "it is found by the value it has now";
}

TEST_F(Materials, MissingMaterialIsReportedAndDefaulted) {
    LogCapture cap;
    // Slot 3 of a renderer with two materials makes it grow to four, slots 0 to 3, so the write
    // has somewhere to go.
    a->material(3).color = Color(0, 0, 1);
    EXPECT_TRUE(cap.contains("[render] error: renderer \"A\" has no material 3 (it has 2); using a default material"))
        << cap.text();
    EXPECT_EQ(a->materialCount(), 4);
    EXPECT_EQ(a->sharedMaterial(3).color, Color(0, 0, 1));
    EXPECT_EQ(static_cast<const MeshRenderer*>(b)->sharedMaterial(5).color, Color(1, 1, 1));
}

TEST(SpriteRenderer, SizeFromTheTextureAndFlips) {
    World w;
    TextureLibrary::of(w).add(Texture("Spark", 64, 32));
    auto* s = w.createObject("S")->add<SpriteRenderer>();
    s->sprite = "Spark";
    s->pixelsPerUnit = 32;
    // 64 by 32 texels at 32 per unit are 2 by 1 units, and centring them on the origin puts the
    // corner at (-1, -0.5).
    EXPECT_EQ(s->localRect(), (Rect{-1, -0.5f, 2, 1}));
    EXPECT_EQ(s->uv(), (Rect{0, 0, 1, 1}));
    s->flipX = true;
    // Flipping starts at u = 1 with a width of -1, so u runs from 1 back to 0 while the
    // rectangle's place in the world need not change.
    EXPECT_EQ(s->uv(), (Rect{1, 0, -1, 1}));
    s->setTint(Color(1, 1, 1, 0));
    EXPECT_FALSE(s->visible());
}

} // namespace
} // namespace lw
