// Cost of one frame of the driving scene on the busiest mission (BusyMission.h).
// Each benchmark drives the same stretch frame by frame, so the figure is the
// average frame of that drive.
#include "BusyMission.h"

#include <benchmark/benchmark.h>

namespace {

using namespace laneway_bench;

void drive(benchmark::State& state, float trafficSpacing) {
    BusyMission mission(trafficSpacing);
    for (auto _ : state) mission.world->frame(dt);
    GameManager* gm = GameManager::_manager;
    state.counters["colliders"] = double(mission.world->service<lw::PhysicsWorld>().colliderCount());
    state.counters["trackColliders"] = mission.trackColliders;
    state.counters["objects"] = double(mission.world->objectCount());
    // The drive must have stayed a drive: no crash, the car far down the road.
    state.counters["carZ"] = CarController::_carControl->transform().position().z;
    if (!gm || gm->_status == gameStatus::failed) state.SkipWithError("the car crashed: the benchmark level is wrong");
}

// Traffic spread over the whole level: the cars near the player drive, the rest wait.
void BM_DrivingFrame(benchmark::State& state) { drive(state, 40.0f); }
BENCHMARK(BM_DrivingFrame)->Iterations(driveFrames)->Unit(benchmark::kMicrosecond);

// All 200 traffic cars packed ahead of the car: every one of them awake and casting its ray.
void BM_DrivingFrameAllTrafficAwake(benchmark::State& state) { drive(state, 3.0f); }
BENCHMARK(BM_DrivingFrameAllTrafficAwake)->Iterations(600)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
