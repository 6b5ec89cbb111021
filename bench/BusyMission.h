#pragma once
// The busiest driving frame the game has, shared by the Google Benchmark
// program (driving_bench) and the standalone frame timer that also runs in
// WebAssembly under node (standalone/driving_frame.cpp): the game's own scene
// and templates, a level of 2,000 track colliders (blocks, ramps, boosts and
// boards beside the car's lane) and 200 traffic cars, with the car driving
// through it at the mission speed.
#include "driving/BackGroundCars.h"
#include "driving/CarController.h"
#include "driving/GameManager.h"
#include "menu_garage/AudioManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/Prefs.h"
#include "progress/StaticVariables.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace laneway_bench {

constexpr float dt = 1.0f / 60.0f;
constexpr int driveFrames = 3000; // 50 s of driving at 150: 7,500 units

// The web build has no exceptions: a broken set-up stops the program either way.
[[noreturn]] inline void fail(const std::string& why) {
#if defined(__cpp_exceptions)
    throw std::runtime_error(why);
#else
    std::fprintf(stderr, "%s\n", why.c_str());
    std::abort();
#endif
}

struct BusyMission {
    std::unique_ptr<lw::Content> content;
    std::unique_ptr<lw::World> world;
    int trackColliders = 0;

    // `trafficSpacing`: z between traffic cars; a short one keeps all 200 near the car.
    explicit BusyMission(float trafficSpacing) {
        lw::RecordingAudioBackend::installNew();
        lw::Prefs::install(std::make_unique<lw::MemoryPrefStore>());
        std::string error;
        content = lw::Content::open(LANEWAY_CONTENT_DIR, &error);
        if (!content) fail(error);
        world = std::make_unique<lw::World>(content.get());
        StaticVariables::selectedThemeNumber = 3;
        StaticVariables::selectedLevelNumber = 1;
        StaticVariables::selectedCartoShow = 1;
        StaticVariables::tutoShown = "true";
        if (!world->loadSceneNow("GameScene1", &error)) fail(error);
        world->frame(dt); // the level is built, the car at its start
        // Its own objects give way to the busy stretch below (the road stays).
        world->find("Levels/Destruction/Level1")->setActive(false);

        // Track objects beside the middle lane, where the car drives on untouched.
        const float z0 = -3900.0f;
        auto put = [&](const char* name, float x, float z) {
            const lw::Template* t = content->findTemplate(name, &error);
            if (!t) fail(error);
            world->instantiate(*t, glm::vec3(x, 0, z), glm::quat(1, 0, 0, 0));
        };
        for (int i = 0; i < 800; ++i) put("driving/Obstacle", i % 2 ? 7.0f : -7.0f, z0 + 10.0f * float(i));
        for (int i = 0; i < 200; ++i) put("driving/Ramp", i % 2 ? -7.0f : 7.0f, z0 + 5.0f + 40.0f * float(i));
        for (int i = 0; i < 400; ++i) put("driving/Boost", i % 2 ? -7.0f : 7.0f, z0 + 25.0f + 20.0f * float(i));
        for (int i = 0; i < 400; ++i) put("driving/Board", i % 2 ? -16.0f : 16.0f, z0 + 20.0f * float(i));
        trackColliders = 800 + 200 * 2 + 400 + 400;
        for (int i = 0; i < 200; ++i) {
            const lw::Template* t = content->findTemplate("driving/TrafficCar", &error);
            lw::Object* car = world->instantiate(*t, glm::vec3(i % 2 ? 7.0f : -7.0f, 0, -3850.0f + trafficSpacing * float(i)),
                                                 glm::quat(1, 0, 0, 0));
            car->get<BackGroundCars>()->speed = 60.0f + float(i % 4) * 10.0f;
        }
        world->frame(dt); // first frames of everything placed
    }
    ~BusyMission() {
        world.reset();
        lw::Prefs::install(nullptr);
        lw::AudioBackend::install(nullptr);
    }
};

} // namespace laneway_bench
