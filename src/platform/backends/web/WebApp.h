#pragma once
// The browser driver: the App on the page. It opens the content pack the page
// downloaded and a WebGL2 context on the page's canvas, starts the App (the
// localStorage store, sound through Web Audio, the start-up scene)
// and then turns the App's loop from the browser's animation frames (at most
// 60 a second), with touch, mouse and keys from WebInput.
//
// The canvas fills the viewport at the device pixel ratio; its backing size is
// checked every frame, which also catches rotations and zoom. While the page is
// hidden the loop is paused and the sound held; while a phone is held sideways
// (the page asks for it upright) no game frames run. The first frame back runs
// with 1/60 s, so time spent away does not jump the game forward, and the
// frame's input says the app was interrupted (a drive opens its pause page).
// The game's screen is the canvas less the safe-area insets (ScreenArea).
//
// Supports: content, scene start-up, frame pacing, input, visibility, the
//           upright overlay, canvas size, drawing through the GL renderer, a
//           lost WebGL context (drawing stops; on restore every GL object is
//           made again), sound through Web Audio (WebAudio).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/App.h"
#include "platform/backends/Backend.h"
#include "platform/backends/gl/GlRenderer.h"
#include "platform/backends/web/FramePacer.h"
#include "platform/backends/web/TapEcho.h"
#include "platform/backends/web/WebInput.h"
#include "platform/core/StaticFields.h"
#include "platform/gui/ScreenArea.h"

struct EmscriptenVisibilityChangeEvent;

namespace lw {

class Content;
class World;

struct WebOptions {
    std::string contentName = "laneway.data"; // the pack's file, for messages
    std::string canvas = "#canvas";
    std::string scene;                   // empty: build number 0
    std::vector<std::string> assignments; // "field=value", after the scene's create hooks (StaticFields::set)
};

class WebApp final : public Backend {
public:
    // Starts the game on the page and returns; the browser then drives the
    // frames. False (the page says why) when the game cannot start.
    static bool start(const WebOptions& options);

    ~WebApp() override;
    uint64_t frames() const { return app_.frames(); }
    const World& world() const { return app_.world(); }
    // For the browser test: the game rectangle, the screen images showing
    // (by path) and every GUI quad, in CSS pixels from the page's top-left.
    std::string guiReport();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    // The Backend the App runs on.
    std::unique_ptr<PrefStore> openStore(std::string* notice) override;
    std::unique_ptr<AudioBackend> openAudio() override;
    void describeScreen(InputBuilder& input) override;
    bool pollEvents(InputBuilder& input, World& world, std::uint64_t frame) override;
    double now() const override;
    std::optional<double> nextFrameTime() override;
    void present(World& world) override;

private:
    WebApp();
    bool open(const WebOptions& options);
    bool createContext();
    void attachPageEvents();
    void fitCanvas();
    void pageHidden(bool hidden);
    void logStartup();

    static void frameThunk(void* app);
    static int visibilityThunk(int type, const EmscriptenVisibilityChangeEvent* event, void* app);
    static int contextLostThunk(int type, const void* reserved, void* app);
    static int contextRestoredThunk(int type, const void* reserved, void* app);

    WebOptions options_;
    std::unique_ptr<Content> content_;
    App app_{*this};
    WebInput input_{app_.input()};
    FramePacer pacer_;
    TapEcho echo_;
    intptr_t gl_ = 0;     // the WebGL context handle
    int width_ = 0;       // canvas backing size, pixels
    int height_ = 0;
    bool drewFirstFrame_ = false;
    uint64_t presentedSceneLoads_ = 0; // World::sceneLoads() at the last present
    bool sideways_ = false;
    SafeInsets insets_;   // CSS pixels, as last read
    double mainAt_ = 0, contentAt_ = 0, glAt_ = 0; // when the code ran, the pack was open, the context made
    GlRenderer renderer_;
    bool contextLost_ = false;
};

} // namespace lw
