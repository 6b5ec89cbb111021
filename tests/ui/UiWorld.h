#pragma once
// The game's world with screen buttons: scenes written in the test (with the
// real screen-button arrangement appended), textures of known sizes, and
// touches that go through an InputBuilder like a phone's.
#include "progress/GameWorld.h"

#include "platform/gui/ScreenImage.h"
#include "platform/input/InputBuilder.h"
#include "platform/render/TextureLibrary.h"
#include "commands/ClickEventManager.h"
#include "ui/GUIClickEvent.h"

#include <string>

namespace laneway_test {

class UiWorld : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        ClickEventManager::_events = nullptr;
        setScreen(800, 1280);
    }

    void setScreen(int width, int height) {
        builder.setScreenSize(width, height);
        builder.setTouchScreen(true);
    }
    // A texture known by its layout size only (what sizing reads).
    void texture(const std::string& name, int width, int height) {
        lw::Texture t(name, 2, 2);
        t.setLayoutSize(width, height);
        lw::TextureLibrary::of(*world).add(std::move(t));
    }
    // Loads a scene of these root objects (JSON, comma-separated) followed by
    // the screen buttons, and runs its first frame (the sizing).
    void loadScreen(const std::string& objects, const std::string& buttons = R"({"template": "ui/GUIClickEvents"})") {
        content->addSceneText("UiTest", R"({"objects": [)" + objects + (objects.empty() ? "" : ", ") + buttons + "]}");
        load("UiTest");
        frame();
    }

    // A scene of these root objects alone; nothing runs yet.
    void loadPlain(const std::string& objects) {
        content->addSceneText("UiTest", R"({"objects": [)" + objects + "]}");
        load("UiTest");
    }

    void frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            const lw::InputState state = builder.snapshot();
            world->frame(dt, &state);
        }
    }
    void wait(double seconds) { frame(int(std::lround(seconds / double(dt)))); }
    void press(float x, float y, int finger = 0) {
        builder.touchDown(finger, {x, y});
        frame();
    }
    void slide(float x, float y, int finger = 0) {
        builder.touchMove(finger, {x, y});
        frame();
    }
    void release(float x, float y, int finger = 0) {
        builder.touchUp(finger, {x, y});
        frame();
    }
    void tapAt(float x, float y) {
        press(x, y);
        release(x, y);
    }
    void backKey() {
        builder.keyDown(lw::Key::Escape);
        frame();
        builder.keyUp(lw::Key::Escape);
    }

    GUIClickEvent* buttons() const { return component<GUIClickEvent>("ScreenButtons/GUIClickEvents"); }
    lw::ScreenImage* image(const std::string& path) const { return component<lw::ScreenImage>(path); }
    int clicks() const {
        int n = 0;
        for (const auto& e : sound->events(lw::AudioEvent::Kind::Play))
            if (e.clip == "click") ++n;
        return n;
    }

    lw::InputBuilder builder;
};

} // namespace laneway_test
