// The busiest driving frame (BusyMission.h) timed without Google Benchmark, so
// the same program runs natively and in WebAssembly under node and the two
// figures compare directly. Prints one JSON line:
//   {"frameMs": 0.21, "frames": 3000, "heapMB": 18.0, "target": "wasm"}
// heapMB is the WebAssembly memory size at the end (it only grows, so it is
// the peak); natively it is malloc's bytes in use (what the first, thrown-away
// drive leaves cached counts too).
#include "../BusyMission.h"
#include "platform/core/JsonText.h"

#include <chrono>
#include <cstdio>

#if defined(__EMSCRIPTEN__)
#include <emscripten/heap.h>
#else
#include <malloc.h>
#endif

int main() {
    using namespace laneway_bench;
    lw::Log::setQuiet(true);
    lw::JsonText::allow(); // it reads the content folder's JSON text, in wasm too
    {
        // One whole drive first, thrown away. A browser engine (node's V8
        // too) starts WebAssembly in a quick baseline compile and moves each
        // function to its optimizing compiler once it has run a while, in the
        // background; the biggest functions of the frame (the physics step)
        // arrive late in the first drive. What a player has after the first
        // seconds is the optimized code, so that is what the figure times.
        // Natively the pass is the same, so both figures are of a program
        // that has driven once.
        BusyMission warmUp(40.0f);
        for (int i = 0; i < 120 + driveFrames; ++i) warmUp.world->frame(dt);
    }
    BusyMission mission(40.0f);
    for (int i = 0; i < 120; ++i) mission.world->frame(dt); // warm up
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < driveFrames; ++i) mission.world->frame(dt);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    GameManager* gm = GameManager::_manager;
    if (!gm || gm->_status == gameStatus::failed) {
        std::fprintf(stderr, "the car crashed: the benchmark level is wrong\n");
        return 1;
    }
#if defined(__EMSCRIPTEN__)
    const double heap = double(emscripten_get_heap_size());
    const char* target = "wasm";
#else
    const double heap = double(mallinfo2().uordblks);
    const char* target = "native";
#endif
    std::printf("{\"frameMs\": %.4f, \"frames\": %d, \"heapMB\": %.1f, \"target\": \"%s\"}\n", ms / driveFrames, driveFrames,
                heap / (1024.0 * 1024.0), target);
    return 0;
}
