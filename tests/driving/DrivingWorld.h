#pragma once
// The driving scene of the game's own content, started the way the garage
// leaves the progress record, with helpers to put track objects from the
// game's templates in front of the car and to swipe through the real input
// path (an InputBuilder snapshot per frame, a touch screen 800 pixels wide).
#include "progress/GameWorld.h"

#include "cameras/CameraFollow.h"
#include "driving/CarController.h"
#include "driving/GameManager.h"
#include "driving/LevelsManager.h"
#include "driving/MoveObject.h"
#include "driving/TriggerScriptForcar.h"
#include "platform/input/InputBuilder.h"
#include "platform/physics/Collider.h"

namespace laneway_test {

class DrivingWorld : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        builder.setScreenSize(800, 1280);
        builder.setTouchScreen(true);
    }

    // Loads "GameScene1" for a theme and mission and runs its first frame. With
    // `buildLevel` false the level builder is switched off and a bare road
    // (z -10 .. 4200) is laid instead, so a case places only what it needs.
    void startDrive(int theme, int level = 1, bool buildLevel = true) {
        StaticVariables::selectedThemeNumber = theme;
        StaticVariables::selectedLevelNumber = level;
        StaticVariables::selectedCartoShow = 1;
        StaticVariables::tutoShown = "true";
        load("GameScene1");
        if (!buildLevel) {
            component<LevelsManager>("GameManager")->setEnabled(false);
            spawn("driving/roads/city1", {0, 0, -10.0f}, 180.0f); // a segment runs 4210 ahead of its origin
        }
        frame();
        gm = GameManager::_manager;
        car = CarController::_carControl;
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(car, nullptr);
        root = car->object().parent();
        body = &car->object();
        carCollider = find("Player/PlayerCar/CarCollider");
        handler = carCollider->get<TriggerScriptForcar>();
    }
    // Runs on until the mission manager frees the car, 6 s into the drive.
    void steerable() {
        seconds(6.05);
        ASSERT_EQ(car->_state, CarState::normal);
    }

    // One frame through the input builder (touches fed since the last frame).
    void frame(float realDt = dt) {
        const lw::InputState s = builder.snapshot();
        world->frame(realDt, &s);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void seconds(double s) { frames(int(std::lround(s / double(dt)))); }

    // A finger swipe of `travel` pixels from the screen centre, one frame per move.
    void swipe(glm::vec2 travel, int moves = 3) {
        const glm::vec2 from(400, 640);
        builder.touchDown(1, from);
        frame();
        for (int i = 1; i <= moves; ++i) {
            builder.touchMove(1, from + travel * (float(i) / float(moves)));
            frame();
        }
        builder.touchUp(1, from + travel);
        frame();
    }
    void swipeLeft() { swipe({-200, 0}); }
    void swipeRight() { swipe({200, 0}); }
    void swipeUp() { swipe({0, 300}); }

    lw::Object* spawn(const std::string& name, const glm::vec3& position, float yaw = 0.0f) {
        std::string error;
        const lw::Template* t = content->findTemplate(name, &error);
        EXPECT_TRUE(t) << error;
        if (!t) return nullptr;
        return world->instantiate(*t, position, glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
    }
    // A track object placed this far ahead of the car, in the car's lane or another.
    lw::Object* ahead(const std::string& name, float distance, float laneX = 0.0f) {
        const glm::vec3 at = body->transform().position();
        return spawn(name, {laneX, 0.0f, at.z + distance});
    }
    bool colliderOn(lw::Object* o) const { return o->get<lw::Collider>()->enabled(); }
    float carZ() const { return body->transform().position().z; }
    CameraFollow* chaseCamera() const { return gm->_cameraFollow ? gm->_cameraFollow->get<CameraFollow>() : nullptr; }

    lw::InputBuilder builder;
    GameManager* gm = nullptr;
    CarController* car = nullptr;
    lw::Object* root = nullptr;
    lw::Object* body = nullptr;
    lw::Object* carCollider = nullptr;
    TriggerScriptForcar* handler = nullptr;
};

} // namespace laneway_test
