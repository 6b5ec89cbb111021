#pragma once
// The browser backend: the page's frame loop. It opens the content pack the page downloaded,
// the preference store and a WebGL2 context on the page's canvas, loads the
// start-up scene and then runs World::frame from the browser's animation frames
// (at most 60 a second), with touch, mouse and keys from WebInput.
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
#include <utility>
#include <vector>

#include "platform/backends/gl/GlRenderer.h"
#include "platform/backends/web/FramePacer.h"
#include "platform/backends/web/TapEcho.h"
#include "platform/backends/web/WebInput.h"
#include "platform/gui/ScreenArea.h"
#include "platform/input/InputBuilder.h"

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

class WebApp {
public:
    // Starts the game on the page and returns; the browser then drives the
    // frames. False (the page says why) when the game cannot start.
    static bool start(const WebOptions& options);

    ~WebApp();
    uint64_t frames() const { return frames_; }
    const World& world() const { return *world_; }
    // For the browser test: the game rectangle, the screen images showing
    // (by path) and every GUI quad, in CSS pixels from the page's top-left.
    std::string guiReport();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

private:
    WebApp();
    bool open(const WebOptions& options);
    void frame();
    void fitCanvas();
    void pageHidden(bool hidden);

    static void frameThunk(void* app);
    static int visibilityThunk(int type, const EmscriptenVisibilityChangeEvent* event, void* app);
    static int contextLostThunk(int type, const void* reserved, void* app);
    static int contextRestoredThunk(int type, const void* reserved, void* app);

    WebOptions options_;
    std::unique_ptr<Content> content_;
    std::unique_ptr<World> world_;
    InputBuilder builder_;
    WebInput input_{builder_};
    FramePacer pacer_;
    TapEcho echo_;
    intptr_t gl_ = 0;     // the WebGL context handle
    int width_ = 0;       // canvas backing size, pixels
    int height_ = 0;
    bool drewFirstFrame_ = false;
    bool sideways_ = false;
    SafeInsets insets_;   // CSS pixels, as last read
    uint64_t frames_ = 0; // game frames run
    std::vector<std::pair<const char*, double>> startup_; // when each step of the start was done
    static constexpr uint64_t kClipsAtFrame = 3;
    static constexpr double kClipMsPerFrame = 6; // then the next sound waits for the next frame
    void makeSomeClips();
    std::vector<std::string> clipsToMake_;
    size_t clipsMade_ = 0;
    int clipsFailed_ = 0;
    double clipsMs_ = 0;
    bool clipsDone_ = false;
    GlRenderer renderer_;
    bool contextLost_ = false;
};

} // namespace lw
