// Cost of one frame of the core loop with many live components.
#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>

namespace {

// A typical light per-frame step: move a little along z.
class Drifter : public lw::Component {
public:
    float speed = 1.0f;
    void onFrame() override {
        glm::vec3 p = transform().localPosition();
        p.z += speed * lw::Time::deltaTime();
        transform().setLocalPosition(p);
    }
};
LW_REGISTER_COMPONENT(Drifter);

void BM_FrameWithObjects(benchmark::State& state) {
    lw::World world;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) world.createObject("o")->add<Drifter>();
    world.frame(1.0f / 60.0f); // first frames out of the way
    for (auto _ : state) world.frame(1.0f / 60.0f);
    state.counters["objects"] = n;
}
BENCHMARK(BM_FrameWithObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Objects that carry only data components do not cost a per-frame step.
class Marker : public lw::Component {
public:
    int value = 0;
};
LW_REGISTER_COMPONENT(Marker);

void BM_FrameWithIdleObjects(benchmark::State& state) {
    lw::World world;
    for (int i = 0; i < int(state.range(0)); ++i) world.createObject("o")->add<Marker>();
    world.frame(1.0f / 60.0f);
    for (auto _ : state) world.frame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWithIdleObjects)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
