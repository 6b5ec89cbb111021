// Broadphase and ray cost on a level-sized track: 5,000 colliders along z from
// 0 to 5,000 with x in [-10, 10], plus the player and traffic moving along it.
// Compare BM_GridPairs (what a step does) and BM_GridAllPairs (the grid
// without the incremental saving) with BM_BruteForcePairs (same boxes, same
// moves) for the broadphase ratio; BM_PhysicsStep is the whole physics step of a World
// holding that track; the ray benchmarks are the game's per-frame queries.
#include "PhysicsTrack.h"
#include "platform/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using bench::kMovers;
using bench::kTrackColliders;
using bench::Level;
using bench::Track;

// The grid as the physics world uses it: statics inserted once, movers updated
// and queried each frame; pairs between statics stand and are not recounted.
void BM_GridPairs(benchmark::State& state) {
    Track t(int(state.range(0)));
    const size_t first = t.boxes.size() - kMovers;
    lw::BroadPhase grid;
    for (uint32_t i = 0; i < t.boxes.size(); ++i) grid.insert(i, t.boxes[i]);
    size_t pairs = 0;
    for (auto _ : state) {
        t.advance(first);
        pairs = 0;
        for (size_t i = first; i < t.boxes.size(); ++i) grid.update(uint32_t(i), t.boxes[i]);
        for (size_t i = first; i < t.boxes.size(); ++i)
            grid.query(t.boxes[i], [&](uint32_t j) { pairs += j != i; });
        benchmark::DoNotOptimize(pairs);
    }
    state.counters["moverPairs"] = double(pairs);
}
BENCHMARK(BM_GridPairs)->Arg(kTrackColliders)->Unit(benchmark::kMicrosecond);

// The grid alone, without the incremental saving: every collider queried every frame.
void BM_GridAllPairs(benchmark::State& state) {
    Track t(int(state.range(0)));
    const size_t first = t.boxes.size() - kMovers;
    lw::BroadPhase grid;
    for (uint32_t i = 0; i < t.boxes.size(); ++i) grid.insert(i, t.boxes[i]);
    size_t pairs = 0;
    for (auto _ : state) {
        t.advance(first);
        pairs = 0;
        for (size_t i = first; i < t.boxes.size(); ++i) grid.update(uint32_t(i), t.boxes[i]);
        for (uint32_t i = 0; i < t.boxes.size(); ++i) grid.query(t.boxes[i], [&](uint32_t j) { pairs += j > i; });
        benchmark::DoNotOptimize(pairs);
    }
    state.counters["allPairs"] = double(pairs);
}
BENCHMARK(BM_GridAllPairs)->Arg(kTrackColliders)->Unit(benchmark::kMicrosecond);

// Every pair tested every frame.
void BM_BruteForcePairs(benchmark::State& state) {
    Track t(int(state.range(0)));
    const size_t first = t.boxes.size() - kMovers;
    size_t pairs = 0;
    for (auto _ : state) {
        t.advance(first);
        pairs = 0;
        const size_t n = t.boxes.size();
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n; ++j) pairs += t.boxes[i].overlaps(t.boxes[j]);
        benchmark::DoNotOptimize(pairs);
    }
    state.counters["allPairs"] = double(pairs);
}
BENCHMARK(BM_BruteForcePairs)->Arg(kTrackColliders)->Unit(benchmark::kMicrosecond);

// One step of the movers at `step` units (2.5: 150 units per second at 60
// frames per second; 50: the same speed in the longest frame, 1/3 s, where
// the step follows each mover along 50 units of track).
void stepMovers(benchmark::State& state, float step, float dt) {
    Level level(int(state.range(0)));
    lw::PhysicsWorld& physics = level.world.service<lw::PhysicsWorld>();
    level.world.frame(dt); // the step reads the frame time of the clock
    for (auto _ : state) {
        for (lw::Object* m : level.movers) {
            glm::vec3 p = m->transform().position();
            p.z = p.z > 5000 ? 0 : p.z + step;
            m->transform().setPosition(p);
        }
        physics.beforeComponents(level.world);
    }
    state.counters["colliders"] = double(physics.colliderCount());
}

void BM_PhysicsStep(benchmark::State& state) { stepMovers(state, 2.5f, 1.0f / 60.0f); }
BENCHMARK(BM_PhysicsStep)->Arg(kTrackColliders)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepLongFrame(benchmark::State& state) { stepMovers(state, 50.0f, 1.0f / 3.0f); }
BENCHMARK(BM_PhysicsStepLongFrame)->Arg(kTrackColliders)->Unit(benchmark::kMicrosecond);

// Nothing moves: what the per-step check of every collider's own fields costs
// (the counter is the time per collider).
void BM_PhysicsStepStill(benchmark::State& state) {
    Level level(int(state.range(0)));
    lw::PhysicsWorld& physics = level.world.service<lw::PhysicsWorld>();
    for (auto _ : state) physics.beforeComponents(level.world);
    state.counters["perCollider"] = benchmark::Counter(double(physics.colliderCount()),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsStepStill)->Arg(kTrackColliders)->Unit(benchmark::kMicrosecond);

// The game's per-frame rays: the car's look down and its two lane-block line
// tests, a traffic car's 5-unit look ahead, and one long look along the road.
void BM_Raycasts(benchmark::State& state) {
    Level level(kTrackColliders);
    lw::PhysicsWorld& physics = level.world.service<lw::PhysicsWorld>();
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> z(0, 5000), x(-8, 8);
    std::vector<glm::vec3> spots;
    for (int i = 0; i < 256; ++i) spots.push_back({x(rng), 1.0f, z(rng)});
    const int kind = int(state.range(0));
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const glm::vec3& p = spots[i++ & 255];
        switch (kind) {
        case 0: hits += physics.raycast(p, {0, -1, 0}, 100); break;
        case 1: hits += physics.linecast(p, p + glm::vec3(-7, 0, 0)); break;
        case 2: hits += physics.raycast(p, {0, 0, 1}, 5); break;
        default: hits += physics.raycast(p, {0, 0, 1}, 1000); break;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetLabel(kind == 0 ? "down" : kind == 1 ? "line 7 sideways" : kind == 2 ? "ahead 5" : "ahead 1000");
}
BENCHMARK(BM_Raycasts)->DenseRange(0, 3);

// The same look-down ray tested against every collider, for scale.
void BM_RaycastBruteForce(benchmark::State& state) {
    Track t(kTrackColliders);
    std::vector<lw::ColliderShape> shapes;
    for (const lw::Bounds& b : t.boxes) shapes.push_back(lw::ColliderShape::box(b.center(), {1, 0, 0, 0}, b.extents()));
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> z(0, 5000), x(-8, 8);
    size_t hits = 0;
    for (auto _ : state) {
        const glm::vec3 p(x(rng), 1.0f, z(rng));
        float best = 1e30f;
        for (const lw::ColliderShape& s : shapes) {
            float d;
            glm::vec3 n;
            if (s.raycast(p, {0, -1, 0}, best, &d, &n)) best = d;
        }
        hits += best < 1e30f;
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RaycastBruteForce);

} // namespace

BENCHMARK_MAIN();
