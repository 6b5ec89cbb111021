// Cost of drawing a busy driving frame with the GL renderer in the offscreen
// context (llvmpipe where there is no GPU): a long road, 40 buildings, 30
// traffic cars with their wheels, props, the player with a boost trail and
// two bursts, and a HUD. Reports draw calls, triangles and instances a frame.
#include "art/CarMeshes.h"
#include "art/Lanes.h"
#include "platform/core/Engine.h"
#include "platform/gui/ScreenImage.h"
#include "platform/gui/ScreenText.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/TrailRibbon.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

// Without GL and EGL in the build there is nothing to measure.
#if defined(LANEWAY_HAS_GL) && defined(LANEWAY_HAS_EGL)
#include "GlBench.h"

namespace {

using namespace lw;

// The name is both the object's name and the mesh it shows. The position is local, so with a
// parent it is an offset from that parent. The renderer comes back so that callers can chain on to
// its transform or object.
MeshRenderer* mesh(World& w, const std::string& name, glm::vec3 at, Color color = {1, 1, 1, 1}, Object* parent = nullptr) {
    Object* o = w.createObject(name, parent);
    o->transform().setLocalPosition(at);
    auto* r = o->add<MeshRenderer>();
    r->mesh = name;
    Material m;
    m.color = color;
    r->setMaterials({m});
    return r;
}

// The kind must have a layout in CarMeshes, as the pointer is used at once. The wheels are
// children of the body, so moving the body carries them along.
Object* vehicle(World& w, const char* kind, glm::vec3 at, Color color) {
    Object* body = &mesh(w, kind, at, color)->object();
    const CarMeshes::Layout* layout = CarMeshes::layout(kind);
    // The scale is the wheel's radius over 0.5: a radius of 0.4 gives 0.8 on all three axes.
    for (const glm::vec3& p : layout->wheels)
        mesh(w, "wheel", p, {1, 1, 1, 1}, body)->transform().setLocalScale(glm::vec3(layout->wheelRadius / 0.5f));
    return body;
}

// A frame of the busiest kind the game draws.
void buildBusyStreet(World& w) {
    Object* cam = w.createObject("Camera");
    cam->transform().setLocalPosition({0, 6.2f, -12.5f});
    cam->transform().setLocalEulerAngles({15, 0, 0});
    auto* c = cam->add<Camera>();
    c->isMain = true;
    // Beyond the fog's end at 480, so geometry is fully fogged before the far plane cuts it off.
    c->farClip = 520;
    c->backgroundColor = {0.62f, 0.8f, 0.97f, 1};
    Object* sun = w.createObject("Sun");
    sun->transform().setLocalEulerAngles({50, -35, 0});
    auto* light = sun->add<DirectionalLight>();
    light->fog = true;
    // The same colour as the background, so distant things fade into the sky.
    light->fogColor = c->backgroundColor;
    light->fogStart = 140;
    light->fogEnd = 480;

    // Nine pieces 60 apart, from z -60 to 420, where the tunnel stands.
    for (int i = 0; i < 9; ++i) mesh(w, "road", {0, 0, -60.0f + 60.0f * float(i)});
    mesh(w, "tunnel", {0, 0, 420});
    for (float side : {-1.0f, 1.0f}) mesh(w, "plane", {side * 218, 0, 300}, {0.5f, 0.78f, 0.38f, 1})->transform().setLocalScale({400, 1, 800});
    const char* buildings[] = {"building_shop", "building_block", "building_tower", "building_apartment"};
    const Color pastel[] = {{1, 0.7f, 0.64f, 1}, {0.66f, 0.9f, 0.81f, 1}, {1, 0.85f, 0.49f, 1}, {0.72f, 0.75f, 1, 1}};
    // Halving i as an integer puts each pair at one z, from -20 to 398. Even indices go left, so
    // shops and towers line the left side, blocks and apartments the right.
    for (int i = 0; i < 40; ++i)
        mesh(w, buildings[i % 4], {(i % 2 ? 29.0f : -29.0f), 0, -20.0f + 22.0f * float(i / 2)}, pastel[i % 4]);
    for (int i = 0; i < 20; ++i) {
        mesh(w, "lamp_post", {(i % 2 ? 16.5f : -16.5f), 0.25f, float(i) * 25.0f})->transform().setLocalEulerAngles({0, i % 2 ? 0.0f : 180.0f, 0});
        mesh(w, "tree", {(i % 2 ? -19.5f : 19.5f), 0, float(i) * 25.0f + 10.0f});
    }
    const char* traffic[] = {"car_traffic", "bus", "car_police", "car_pickup", "car_traffic", "car_muscle"};
    const Color paint[] = {{0.24f, 0.48f, 1, 1}, {1, 0.78f, 0.16f, 1}, {1, 1, 1, 1}, {0.12f, 0.76f, 0.66f, 1}, {1, 0.3f, 0.6f, 1}};
    // Six kinds against five paints repeat only after 30 cars, so each pairing of the two indices
    // comes up once. The last car is at z 426.
    for (int i = 0; i < 30; ++i)
        vehicle(w, traffic[i % 6], {Lanes::centers[size_t(i % 3)], 0, 20.0f + 14.0f * float(i)}, paint[i % 5]);
    const char* props[] = {"rock", "board", "boost_pad", "ramp", "gate_start"};
    for (int i = 0; i < 15; ++i)
        mesh(w, props[i % 5], {Lanes::centers[size_t((i + 1) % 3)], 0, 30.0f + 27.0f * float(i)});

    Object* player = vehicle(w, "car_sports", {0, 0, 0}, {0.94f, 0.15f, 0.11f, 1});
    auto* trail = player->add<TrailRibbon>();
    trail->offset = {0, 0.5f, -2.4f};
    // Both bursts start before the drive below, so they have run for half a second when it ends.
    for (BurstStyle style : {BurstStyle::sparks, BurstStyle::glitter}) {
        Object* fx = w.createObject("Effect");
        fx->transform().setLocalPosition({0, 1, 15});
        auto* b = fx->add<ParticleBurst>();
        b->style = style;
        b->play();
    }
    // Drive a little so the trail has its length.
    for (int f = 0; f < 30; ++f) {
        // Moved before each frame so the trail sees a new position every time: z goes from -15 to
        // -0.5, half a unit a frame.
        player->transform().setLocalPosition({0, 0, -0.5f * float(30 - f)});
        w.frame(1.0f / 60.0f);
    }

    const char* hud[] = {"TopBar", "IconCoin", "RoundPause"};
    const Rect insets[] = {{-400, -110, 800, 110}, {-380, -100, 88, 88}, {288, -104, 96, 96}};
    for (int i = 0; i < 3; ++i) {
        Object* o = w.createObject(hud[i]);
        // z counts 0, 1, 2 and the score takes 3, so no two HUD elements share a depth.
        o->transform().setLocalPosition({0.5f, 1, float(i)});
        o->transform().setLocalScale({0, 0, 1});
        auto* s = o->add<ScreenImage>();
        s->texture = hud[i];
        s->pixelInset = insets[i];
    }
    Object* score = w.createObject("Score");
    score->transform().setLocalPosition({0.2f, 0.97f, 3});
    auto* t = score->add<ScreenText>();
    t->text = "1250";
    t->fontSize = 56;
}

void BM_BusyDrivingFrame(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    laneway_bench::GlBench gl;
    if (!gl.open(state, width, height)) return;
    {
        // The world uses content that gl owns, so the inner block ends it while gl is still alive.
        World world(gl.content.get());
        buildBusyStreet(world);
        gl.timeFrames(state, world, width, height);
    }
}
// The smaller size has a quarter of the pixels for the same scene, which helps tell per-pixel cost
// from per-object cost.
BENCHMARK(BM_BusyDrivingFrame)->Args({800, 1280})->Args({400, 640})->Unit(benchmark::kMillisecond);

} // namespace

#endif

// Outside the condition, so a build without GL still has a main, with no benchmarks registered.
BENCHMARK_MAIN();
