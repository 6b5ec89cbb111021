// The renderer drawing into an offscreen context: what reaches the pixels.
#include "GlFixture.h"

#ifdef LANEWAY_GL_TESTS

#include "art/CarMeshes.h"
#include "art/Lanes.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/TextureLibrary.h"

#include <functional>

namespace lw::gltest {
namespace {

using Renderer = GlFixture;

// The corners are compared with a tolerance of 0, so they must hold exactly the background colour.
// The 12 triangles are the box's six faces of two each, counted in full although the camera sees
// only the front face.
TEST_F(Renderer, ABoxInFrontOfTheCameraCoversTheCentreAndLeavesTheBackgroundAround) {
    addCamera();
    addMesh("box", {0, 0, 5}, unlit({1, 0, 0, 1}));
    render();
    EXPECT_TRUE(near(centre(), {255, 0, 0, 255}));
    for (const glm::ivec2 p : {glm::ivec2(0, 0), glm::ivec2(kWidth - 1, 0), glm::ivec2(0, kHeight - 1),
                               glm::ivec2(kWidth - 1, kHeight - 1)})
        EXPECT_TRUE(near(at(p.x, p.y), bytes(kBackground), 0)) << "corner " << p.x << ", " << p.y;
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 1);
    EXPECT_EQ(renderer->lastFrameStats().triangles, 12);
}

TEST_F(Renderer, ShadingFollowsTheLightItsAmbientAndFog) {
    struct Case {
        const char* what;
        ShaderKind shader;
        bool light;
        float lightYaw;  // 0: the light travels along +z, onto the face the camera sees
        bool fog;
        Rgba expected;
    };
    // Gives the material's colour scaled by the light that reaches it, with alpha kept at 1. Head
    // on that light is 0.2 * 0.85 + 0.5 = 0.67, so red comes out as 0.8 * 0.67 = 0.536; from
    // behind only the ambient 0.17 is left.
    auto shaded = [](float light) { return bytes({0.8f * light, 0.4f * light, 0.2f * light, 1.0f}); };
    // Material (0.8, 0.4, 0.2); ambient 0.2 grey; sun white at 0.5. The face
    // toward the camera has n = -z, so n.y = 0: ambient counts 0.85 of itself.
    const Case cases[] = {
        {"no light: the plain colour", ShaderKind::opaque, false, 0, false, bytes({0.8f, 0.4f, 0.2f})},
        {"unlit under a light", ShaderKind::unlit, true, 0, false, bytes({0.8f, 0.4f, 0.2f})},
        {"lit head on", ShaderKind::opaque, true, 0, false, shaded(0.67f)},
        {"lit from behind: ambient only", ShaderKind::opaque, true, 180, false, shaded(0.17f)},
        {"beyond the fog's end", ShaderKind::opaque, true, 0, true, bytes({0.1f, 0.9f, 0.3f})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a world of its own: a sun left over from the case before would light the
        // "no light" box or add to the light that the next case counts on.
        freshWorld();
        addCamera();
        Material m;
        m.color = {0.8f, 0.4f, 0.2f, 1.0f};
        m.shader = c.shader;
        addMesh("box", {0, 0, 5}, m);
        if (c.light) {
            Object* sun = world->createObject("Sun");
            // A yaw of 180 makes the light travel along -z, away from the face the camera sees, so
            // the sun's part must drop to nothing and not go negative.
            sun->transform().setLocalEulerAngles({0, c.lightYaw, 0});
            auto* l = sun->add<DirectionalLight>();
            l->color = {1, 1, 1, 1};
            l->intensity = 0.5f;
            l->ambientColor = {0.2f, 0.2f, 0.2f, 1};
            l->fog = c.fog;
            l->fogColor = {0.1f, 0.9f, 0.3f, 1};
            // The front face lies 4.5 from the camera, well past the fog's end at 2, so the pixel
            // must be the pure fog colour with nothing of the lit material left in it.
            l->fogStart = 0.0f;
            l->fogEnd = 2.0f;
        }
        render();
        EXPECT_TRUE(near(centre(), c.expected));
    }
}

TEST_F(Renderer, TexturesTakeTheMaterialOffsetAndRepeat) {
    // Four texels across: red, red, green, green. The box face toward the
    // camera runs u = 0 on its left to 1 on its right; at z = 1.5 it spans
    // 37 pixels around the centre.
    Texture t("Halves", 4, 1);
    // With two texels of each colour, u = 0.25 falls on the border of two red ones and u = 0.75 on
    // the border of two green ones, so a filter that mixes neighbours still gives a pure colour
    // there.
    for (int x = 0; x < 4; ++x) t.setPixel(x, 0, x < 2 ? Color(1, 0, 0, 1) : Color(0, 1, 0, 1));
    TextureLibrary::of(*world).add(t);
    const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255};
    struct Case {
        glm::vec2 offset, scale;
        float u0, u1; // where on the face to look
        Rgba at0, at1;
    };
    // The texture is read at u * scale + offset, wrapped to 0..1. With offset 0.5 the face's 0.75
    // reads 1.25, which wraps to 0.25 and is red; with scale 2 the face's 0.375 reads 0.75 and is
    // green.
    const Case cases[] = {
        {{0, 0}, {1, 1}, 0.25f, 0.75f, red, green},
        {{0.5f, 0}, {1, 1}, 0.25f, 0.75f, green, red},  // shifted half a repeat
        {{0, 0}, {2, 1}, 0.125f, 0.375f, red, green},   // twice across the face
    };
    addCamera();
    Material m = unlit({1, 1, 1, 1});
    m.texture = "Halves";
    MeshRenderer* r = addMesh("box", {0, 0, 2}, m);
    // Half the face's width in pixels. At depth 1.5 the view reaches 1.5 * tan(30) * 0.75 = 0.65
    // to each side, so the face's half unit takes 0.77 of half the picture. The formula holds only
    // for a 60 degree camera and a picture 0.75 times as wide as it is high.
    const float faceHalf = 0.5f / (1.5f * std::tan(glm::radians(30.0f)) * 0.75f) * kWidth / 2;
    auto column = [&](float u) { return int(kWidth / 2 + (u - 0.5f) * 2.0f * faceHalf); };
    for (const Case& c : cases) {
        // The cases share one world and change the material in place, so this also checks that a
        // change made between two frames reaches the next one.
        r->sharedMaterial().mainTextureOffset = c.offset;
        r->sharedMaterial().mainTextureScale = c.scale;
        render();
        SCOPED_TRACE(::testing::Message() << "offset " << c.offset.x << ", scale " << c.scale.x);
        EXPECT_TRUE(near(at(column(c.u0), kHeight / 2), c.at0, 8));
        EXPECT_TRUE(near(at(column(c.u1), kHeight / 2), c.at1, 8));
    }
}

TEST_F(Renderer, SkipsRenderersThatAreNotToBeSeen) {
    struct Case {
        const char* what;
        // Applied once the scene is complete and before the render. Without the change the box
        // would cover the centre, so each case rests on its one change alone.
        std::function<void(MeshRenderer&, Camera&)> change;
    };
    const Case cases[] = {
        {"inactive object", [](MeshRenderer& r, Camera&) { r.object().setActive(false); }},
        {"inactive parent", [](MeshRenderer& r, Camera&) { r.object().parent()->setActive(false); }},
        {"disabled renderer", [](MeshRenderer& r, Camera&) { r.setEnabled(false); }},
        {"no mesh name", [](MeshRenderer& r, Camera&) { r.mesh.clear(); }},
        {"beyond its layer's cull distance",
         [](MeshRenderer& r, Camera& c) {
             r.object().setLayer(3);
             std::vector<float> d(32, 0.0f);
             // The box's centre is 5 away and its front face 4.5, so both lie beyond the 4 allowed
             // to layer 3.
             d[3] = 4.0f;
             c.setLayerCullDistances(d);
         }},
        {"behind the camera", [](MeshRenderer& r, Camera&) { r.transform().setLocalPosition({0, 0, -5}); }},
        {"transparent at alpha 0",
         [](MeshRenderer& r, Camera&) {
             r.sharedMaterial().shader = ShaderKind::transparent;
             r.sharedMaterial().color.a = 0.0f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshWorld();
        Camera* camera = addCamera();
        // The parent is there for the "inactive parent" case, which reaches it through the box;
        // the other cases carry it along unchanged.
        Object* parent = world->createObject("Parent");
        MeshRenderer* r = addMesh("box", {0, 0, 5}, unlit({1, 0, 0, 1}), parent);
        c.change(*r, *camera);
        render();
        EXPECT_TRUE(near(centre(), bytes(kBackground), 0));
        // The pixels alone would not tell a skipped box from one drawn with no effect, as a box of
        // alpha 0 would be. The instance count shows that it was never submitted.
        EXPECT_EQ(renderer->lastFrameStats().instances, 0);
    }
}

TEST_F(Renderer, FacesShowTheirFrontOnlyAndMirroringKeepsThem) {
    struct Case {
        const char* what;
        float cameraY;     // the camera looks straight down from above, or up from below
        glm::vec3 scale;
        bool seen;
    };
    // A negative scale on one axis reverses the winding of every triangle. Unless the renderer
    // allows for that, the mirrored plane would vanish from above and appear from below, the
    // reverse of what the last two cases expect.
    const Case cases[] = {
        {"from above", 5, {4, 1, 4}, true},
        {"from below", -5, {4, 1, 4}, false},
        {"mirrored, from above", 5, {-4, 1, 4}, true},
        {"mirrored, from below", -5, {-4, 1, 4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshWorld();
        Camera* camera = addCamera({0, c.cameraY, 0});
        // A pitch of 90 looks straight down and -90 straight up, so the camera faces the plane at
        // y = 0 from either side, and only the plane's own facing decides whether it is seen.
        camera->transform().setLocalEulerAngles({c.cameraY > 0 ? 90.0f : -90.0f, 0, 0});
        MeshRenderer* plane = addMesh("plane", {0, 0, 0}, unlit({1, 1, 0, 1}));
        plane->transform().setLocalScale(c.scale);
        render();
        EXPECT_TRUE(near(centre(), c.seen ? Rgba{255, 255, 0, 255} : bytes(kBackground), 0));
    }
}

TEST_F(Renderer, TheFarClipKeepsLongPiecesThatReachIntoViewButALayerDistanceDropsWholeObjects) {
    // Straight down on a ground plane 4000 long whose centre lies 1900 away,
    // beyond the far clip of 900: the part under the camera still draws.
    Camera* camera = addCamera({0, 5, 0});
    camera->farClip = 900.0f;
    camera->transform().setLocalEulerAngles({90, 0, 0});
    // Along z the plane runs from 1900 - 2000 = -100 to 3900, so it passes 5 units below the
    // camera. A test of the centre's distance against the far clip, 1900 against 900, would
    // wrongly drop it.
    addMesh("plane", {0, 0, 1900}, unlit({1, 1, 0, 1}))->transform().setLocalScale({40, 1, 4000});
    render();
    EXPECT_TRUE(near(centre(), {255, 255, 0, 255}, 0));

    // A layer's own cull distance goes by where the object stands.
    freshWorld();
    // The camera is fetched anew because the earlier pointer belongs to the world that was just
    // replaced.
    camera = addCamera({0, 5, 0});
    camera->transform().setLocalEulerAngles({90, 0, 0});
    std::vector<float> distances(32, 0.0f);
    // The same plane now stands 1900 away against a limit of 500 for its layer, so it goes as a
    // whole, even though part of it is right under the camera.
    distances[5] = 500.0f;
    camera->setLayerCullDistances(distances);
    MeshRenderer* far = addMesh("plane", {0, 0, 1900}, unlit({1, 1, 0, 1}));
    far->transform().setLocalScale({40, 1, 4000});
    far->object().setLayer(5);
    render();
    EXPECT_TRUE(near(centre(), bytes(kBackground), 0));
    // The count shows that the empty picture comes from culling and not from a plane that was
    // drawn but missed the centre.
    EXPECT_EQ(renderer->lastFrameStats().culled, 1);
}

TEST_F(Renderer, LampVerticesKeepTheirOwnColourAndGlowInTheDark) {
    // A wall facing the camera in a scene with no light at all: a plain
    // vertex is black, a lamp (alpha 0) shows its own red, not the material's blue.
    struct Case {
        const char* what;
        float alpha;
        Rgba expected;
    };
    const Case cases[] = {{"plain", 1.0f, {0, 0, 0, 255}}, {"lamp", 0.0f, {255, 0, 0, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshWorld();
        addCamera();
        auto* sun = world->createObject("Sun")->add<DirectionalLight>();
        // The sun has to exist although it gives nothing: in a world with no light component, an
        // opaque material shows its plain colour, and the wall would not be dark.
        sun->intensity = 0.0f;
        sun->ambientColor = {0, 0, 0, 1};
        MeshBuilder b("wall");
        b.color({1, 0, 0, c.alpha});
        b.quadFacing({-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0, -1});
        MeshLibrary::of(*world).add(b.build());
        Material blue;
        // Blue shares no channel with the lamp's red, so any tint from the material would darken
        // the red or add blue, and the comparison would fail.
        blue.color = {0, 0, 1, 1};
        addMesh("wall", {0, 0, 3}, blue);
        render();
        EXPECT_TRUE(near(centre(), c.expected, 2));
    }
}

TEST_F(Renderer, AFoggedSkyRisesFromTheFogColourAtTheHorizonToTheBackgroundOverhead) {
    // A level camera (60 degrees high): the centre row looks at the horizon,
    // the top row 30 degrees up, where the gradient has reached the background.
    Camera* camera = addCamera();
    // The rows checked below depend on this angle. Row 0 is the bottom of the picture, so the top
    // row is kHeight - 1.
    camera->fieldOfView = 60.0f;
    auto* sun = world->createObject("Sun")->add<DirectionalLight>();
    sun->fog = true;
    sun->fogColor = {1.0f, 0.8f, 0.6f, 1};
    render();
    EXPECT_TRUE(near(centre(), bytes(sun->fogColor), 8)) << "half a pixel over the horizon";
    EXPECT_TRUE(near(at(kWidth / 2, kHeight - 1), bytes(kBackground), 6)) << "top row";
    EXPECT_TRUE(near(at(kWidth / 2, 0), bytes(sun->fogColor), 0)) << "below the horizon";
    // Halfway up the upper half, about 16 degrees above the horizon since tan is half of tan(30).
    // Red must lie strictly between the fog's 255 and the background's lower value, which rules
    // out a sky that jumps from one to the other.
    const Rgba between = at(kWidth / 2, kHeight * 3 / 4);
    EXPECT_LT(between.r, 250);
    EXPECT_GT(between.r, 60) << "a gradient, not a step";
    // The scene has no meshes, so the single draw is the sky gradient itself. With fog off, below,
    // a clear is enough and the count falls to 0.
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 1);

    // Without fog the sky is the plain background.
    sun->fog = false;
    render();
    EXPECT_TRUE(near(centre(), bytes(kBackground), 0));
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, 0);
}

TEST_F(Renderer, TransparentRenderersBlendBackToFrontOverOpaqueOnes) {
    const Color kNear{1, 0, 0, 0.5f}, kFar{0, 0, 1, 0.5f}, kOpaque{0, 1, 0, 1};
    // The usual "over" blend: the top colour counts by its alpha, what lies under it by the rest.
    // Red over blue over the background gives 0.5 red + 0.25 blue + 0.25 background; drawn in the
    // wrong order, red and blue would swap their shares, which is how the first case detects it.
    auto blended = [](const Color& top, const Color& under) {
        return Color(top.r * top.a + under.r * (1 - top.a), top.g * top.a + under.g * (1 - top.a),
                     top.b * top.a + under.b * (1 - top.a), 1.0f);
    };
    auto transparentMat = [](Color c) {
        Material m;
        m.color = c;
        m.shader = ShaderKind::transparent;
        return m;
    };
    struct Case {
        const char* what;
        std::vector<std::pair<float, Material>> boxes; // z and material, in creation order
        Color expected;
    };
    const Case cases[] = {
        // The near one is made first: the renderer must still draw the far one first.
        {"two transparent", {{4, transparentMat(kNear)}, {8, transparentMat(kFar)}},
         blended(kNear, blended(kFar, kBackground))},
        {"transparent before an opaque one made later", {{4, transparentMat(kNear)}, {8, unlit(kOpaque)}},
         blended(kNear, kOpaque)},
        {"transparent hidden behind an opaque one", {{8, transparentMat(kNear)}, {4, unlit(kOpaque)}}, kOpaque},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshWorld();
        addCamera();
        // Scaled to 3 by 3, both boxes cover the centre, even the one at z = 8. They are added in
        // the listed order, which puts the transparent one before the opaque one in both mixed
        // cases, so creation order alone cannot give the right picture.
        for (const auto& [z, m] : c.boxes) addMesh("box", {0, 0, z}, m)->transform().setLocalScale({3, 3, 1});
        render();
        EXPECT_TRUE(near(centre(), bytes(c.expected)));
    }
}

TEST_F(Renderer, RepeatedMeshesAreInstancedIntoFewDraws) {
    // 200 cars of five kinds in three colours, each with four wheels, all in view.
    addCamera({0, 120, 30})->transform().setLocalEulerAngles({90, 0, 0}); // straight down on the lot
    const char* kinds[] = {"car_sports", "car_muscle", "car_pickup", "car_buggy", "car_super"};
    const Color colours[] = {{1, 0, 0, 1}, {0, 0.5f, 1, 1}, {1, 1, 0, 1}};
    Material lit;
    for (int i = 0; i < 200; ++i) {
        const char* kind = kinds[i % 5];
        lit.color = colours[i % 3];
        // Twenty cars to a row, 4 apart from x = -38 to 38, in ten rows 7 apart from z = 0 to 63.
        // i / 20 must stay an integer division, or each row would slant.
        MeshRenderer* car = addMesh(kind, {float(i % 20) * 4.0f - 38.0f, 0, float(i / 20) * 7.0f}, lit);
        const CarMeshes::Layout* layout = CarMeshes::layout(kind);
        ASSERT_NE(layout, nullptr);
        // Wheels are children of their car, so the layout's positions are relative to it. The
        // scale brings the one wheel mesh to each kind's radius, which lets wheels of different
        // sizes share a mesh and so a draw.
        for (const glm::vec3& w : layout->wheels)
            addMesh("wheel", w, Material{}, &car->object())
                ->transform()
                .setLocalScale(glm::vec3(layout->wheelRadius / CarMeshes::wheelMeshRadius));
    }
    render();
    const RenderStats& s = renderer->lastFrameStats();
    EXPECT_EQ(s.culled, 0);
    // 200 cars and 800 wheels. Five kinds in three colours make 15 pairs, yet only 6 draws are
    // allowed, so colour must travel with the instance and not split a batch.
    EXPECT_EQ(s.instances, 1000);
    EXPECT_EQ(s.drawCalls, 6); // one per car kind, one for every wheel
    // Triangles are counted for each instance, not once for each draw, so the expected sum goes
    // through all the wheels and cars.
    size_t triangles = 200 * 4 * MeshLibrary::builtIn("wheel")->triangleCount();
    for (int i = 0; i < 200; ++i) triangles += MeshLibrary::builtIn(kinds[i % 5])->triangleCount();
    EXPECT_EQ(size_t(s.triangles), triangles);
}

TEST_F(Renderer, DrawsAgainAfterItsContextIsLost) {
    addCamera();
    addMesh("box", {0, 0, 5}, unlit({1, 0, 0, 1}));
    Texture t("Plain", 1, 1);
    t.setPixel(0, 0, {0, 1, 0, 1});
    TextureLibrary::of(*world).add(t);
    // White leaves the texture's green unchanged, so the second box is green only if the texture
    // itself is there.
    Material textured = unlit({1, 1, 1, 1});
    textured.texture = "Plain";
    addMesh("box", {1.2f, 0, 5}, textured);
    render();
    // An ASSERT, because the frames after the loss prove nothing if the first one was already
    // wrong.
    ASSERT_TRUE(near(centre(), {255, 0, 0, 255}));

    // The context goes away with everything in it; a new one takes its place.
    renderer->invalidate();
    // The old context is destroyed before the new one is made. Assigning over it directly would
    // create the new one first and destroy the old one afterwards.
    context.reset();
    std::string error;
    context = EglOffscreenContext::create(kWidth, kHeight, &error);
    ASSERT_TRUE(context) << error;
    render();
    EXPECT_TRUE(near(centre(), {255, 0, 0, 255}));
    // The column where the second box's centre appears: 1.2 / (4.5 * tan(30) * 0.75) = 0.62 of the
    // way from the middle to the right edge. Green there shows that textures are uploaded again,
    // not only meshes.
    const int textureX = kWidth / 2 + int(1.2f / (4.5f * std::tan(glm::radians(30.0f)) * 0.75f) * kWidth / 2);
    EXPECT_TRUE(near(at(textureX, kHeight / 2), {0, 255, 0, 255}));

    // Releasing on purpose works the same way.
    renderer->release();
    // Here the context stays alive and only the renderer has let go of what it held, so the next
    // frame must build it all again by itself.
    render();
    EXPECT_TRUE(near(centre(), {255, 0, 0, 255}));
}

TEST_F(Renderer, WithoutACameraTheSkyIsClearedAndAnUnknownMeshShowsTheFallback) {
    render();
    EXPECT_TRUE(near(centre(), bytes({0.35f, 0.6f, 0.9f, 1.0f}), 0));

    addCamera();
    LogCapture log;
    addMesh("no_such_mesh", {0, -0.5f, 5}, Material{});
    render();
    // The second frame meets the same missing name, so a message logged every frame would appear
    // twice. The first and last positions of the name in the log are then compared; that it
    // appears at all is checked just before.
    render();
    EXPECT_TRUE(near(centre(), {255, 0, 255, 255}));
    EXPECT_TRUE(log.contains("[render] error: no mesh named \"no_such_mesh\"; showing the fallback mesh")) << log.text();
    EXPECT_EQ(log.text().find("no_such_mesh"), log.text().rfind("no_such_mesh")) << "reported once";
}

TEST_F(Renderer, RefusesAFrameOfNoSize) {
    // Each call has one bad side and one good one, a zero width and then a negative height, so
    // both sides must be checked.
    EXPECT_FALSE(renderer->render(*world, 0, 10));
    EXPECT_FALSE(renderer->render(*world, 10, -1));
}

} // namespace
} // namespace lw::gltest

#else

// Stands in for the whole suite in a build without GL, so the run reports a skip with its reason
// and does not silently lack these tests.
TEST(Renderer, NeedsGlAndEgl) { GTEST_SKIP() << "built without OpenGL ES 3 and EGL (libgles-dev, libegl-dev, libstb-dev)"; }

#endif
