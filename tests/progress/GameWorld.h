#pragma once
// A world on the game's own content bundle, a fresh in-memory preference
// store, a recording sound backend and the progress record at its
// process-start state. Runs the frame loop at 60 frames a second on an
// 800 x 1280 portrait screen unless a test changes `input`.
#include "menu_garage/AudioManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/input/InputState.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/Prefs.h"
#include "progress/GameConfigs.h"
#include "progress/Loading.h"
#include "progress/LoadingMovement.h"
#include "progress/StaticVariables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace laneway_test {

class GameWorld : public ::testing::Test {
protected:
    static constexpr float dt = 1.0f / 60.0f;

    void SetUp() override {
        StaticVariables::Reset();
        Loading::levelname.clear();
        LoadingMovement::screenWidtForCar = 0.0f;
        GameConfigs::mee = nullptr;
        sound = &lw::RecordingAudioBackend::installNew();
        lw::Prefs::install(std::make_unique<lw::MemoryPrefStore>());
        std::string error;
        content = lw::Content::open(LANEWAY_CONTENT_DIR, &error);
        ASSERT_TRUE(content) << error;
        world = std::make_unique<lw::World>(content.get());
        input.screenWidth = 800;
        input.screenHeight = 1280;
        input.touchScreen = true;
    }
    void TearDown() override {
        world.reset();
        lw::Prefs::install(nullptr);
        lw::AudioBackend::install(nullptr);
    }

    void load(const std::string& scene) { ASSERT_TRUE(world->loadSceneNow(scene)) << world->lastLoadError(); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world->frame(dt, &input);
            // A tap lasts one frame: down and up are seen in the same snapshot.
            input.pointerPressed = input.pointerReleased = false;
        }
    }
    // Runs frames until `seconds` more of real time have passed.
    void runFor(double seconds) { step(int(std::lround(seconds / double(dt)))); }
    double now() const { return world->clock().time; }
    // A finger down and up on a screen point within the next frame.
    void tap(float x, float y) {
        input.pointerPressed = input.pointerReleased = true;
        input.pointerPosition = {x, y};
        step();
    }

    lw::Object* find(const std::string& path) const { return world->find(path); }
    bool active(const std::string& path) const {
        const lw::Object* o = find(path);
        return o && o->activeInScene();
    }
    template <class T>
    T* component(const std::string& path) const {
        lw::Object* o = find(path);
        return o ? o->get<T>() : nullptr;
    }
    // The sound holder, made persistent the way the menu leaves it.
    void addSoundHolder() {
        std::string error;
        const lw::Template* t = content->findTemplate("AudioManager", &error);
        ASSERT_TRUE(t) << error;
        world->instantiate(*t);
        step();
        ASSERT_NE(AudioManager::_manager, nullptr);
    }
    int oneShots(const std::string& clip) const {
        int n = 0;
        for (const auto& e : sound->events(lw::AudioEvent::Kind::Play))
            if (e.owner == "one-shot" && e.clip == clip) ++n;
        return n;
    }
    float masterVolume() const { return world->service<lw::AudioService>().masterVolume(); }

    std::unique_ptr<lw::Content> content;
    std::unique_ptr<lw::World> world;
    lw::InputState input;
    lw::RecordingAudioBackend* sound = nullptr;
};

} // namespace laneway_test
