#include "platform/backends/web/WebApp.h"

#include <algorithm>
#include <random>
#include <string>

#include <malloc.h>
#include <unistd.h>

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "platform/app/LinkShare.h"
#include "platform/app/PageState.h"
#include "platform/audio/AudioBackend.h"
#include "platform/backends/web/LocalStoragePrefStore.h"
#include "platform/backends/web/WebAudio.h"
#include "platform/backends/web/WebPage.h"
#include "platform/core/Content.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/StaticFields.h"
#include "platform/core/World.h"
#include "platform/gui/GuiDrawList.h"
#include "platform/gui/ScreenArea.h"
#include "platform/gui/ScreenImage.h"
#include "platform/input/Haptics.h"
#include "platform/input/Input.h"
#include "platform/render/TextureLibrary.h"
#include "platform/tween/ReducedMotion.h"

namespace lw {
namespace {
WebApp* running = nullptr; // for the page's frame counter below
constexpr std::string_view kDataProblem = "The game's data could not be read. Reload the page to try again.";
constexpr std::string_view kNoWebGL2 = "This browser cannot show the game: WebGL 2 is not available.";

// For the browser test and the console: the canvas's WebGL context, by a name
// that survives the release build's minifier.
EM_JS(void, lw_web_expose_gl, (), {
    Module["lanewayGLContext"] = function() { return GL.currentContext ? GL.currentContext.GLctx : null; };
});
// For the browser test: what the game draws and taps, as JSON on Module.
EM_JS(void, lw_web_put_gui, (const char* json), { Module["lanewayGui"] = JSON.parse(UTF8ToString(json)); });
} // namespace

std::string WebApp::guiReport() {
    // CSS pixels from the page's top-left, the space the test taps in.
    const World& world = app_.world();
    const Rect game = ScreenArea::gameRect(width_, height_);
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(options_.canvas.c_str(), &cssWidth, &cssHeight);
    const double sx = cssWidth > 0 ? double(width_) / cssWidth : 1.0, sy = cssHeight > 0 ? double(height_) / cssHeight : 1.0;
    const auto css = [&](const Rect& r) {
        const double left = (game.x + r.x) / sx, top = (double(height_) - (game.y + r.yMax())) / sy;
        return "[" + JsonText::number(left) + "," + JsonText::number(top) + "," + JsonText::number(r.width / sx) + "," +
               JsonText::number(r.height / sy) + "]";
    };
    std::string out = "{\"game\":" + css({0, 0, game.width, game.height}) + ",\"images\":[";
    bool first = true;
    for (const ScreenImage* image : ScreenImage::allEnabled(world)) {
        if (!image->object().activeInScene() || !image->hasTexture() || !(image->color.a > 0.0f)) continue;
        std::string path;
        for (char c : image->object().path()) if (c != '"' && c != '\\') path += c;
        out += std::string(first ? "" : ",") + "{\"path\":\"" + path + "\",\"rect\":" + css(image->screenRect()) + "}";
        first = false;
    }
    out += "],\"quads\":[";
    GuiDrawList list;
    list.build(world, game.width, game.height);
    first = true;
    for (const GuiQuad& q : list.quads()) {
        if (!(q.color.a > 0.0f) || q.rect.empty()) continue;
        out += std::string(first ? "" : ",") + css(q.rect);
        first = false;
    }
    return out + "]}";
}

WebApp::WebApp() = default;

WebApp::~WebApp() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextlost_callback(options_.canvas.c_str(), nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextrestored_callback(options_.canvas.c_str(), nullptr, EM_FALSE, nullptr);
    renderer_.invalidate(); // the context goes with the page
    input_.detach();
    app_.shutdown();
    if (gl_ > 0) emscripten_webgl_destroy_context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(gl_));
}

bool WebApp::start(const WebOptions& options) {
    // The browser owns the loop from here on; the app lives as long as the page.
    static std::unique_ptr<WebApp> app;
    app.reset(new WebApp());
    if (!app->open(options)) {
        app.reset();
        return false;
    }
    // The first frame now rather than at the next animation frame, which can
    // be a tenth of a second away while the page is still settling.
    app->app_.tick();
    running = app.get();
    emscripten_set_main_loop_arg(&WebApp::frameThunk, app.get(), 0, EM_FALSE);
    return true;
}

bool WebApp::open(const WebOptions& options) {
    options_ = options;
    mainAt_ = now();
    std::string error, pack;
    if (!WebPage::takeContentPack(&pack))
        error = options.contentName + ": the page did not download it";
    else
        content_ = Content::openPack(options.contentName, std::move(pack), &error);
    if (!content_) {
        Log::error("content", error);
        WebPage::fatal(kDataProblem);
        return false;
    }
    contentAt_ = now();

    // Sized first: resizing later makes the browser allocate the buffers twice.
    fitCanvas();
    if (!createContext()) return false;
    glAt_ = now();

    // Links in and out go through the page (before the start hooks, which may read the opening link).
    LinkShare::install({&WebPage::address, &WebPage::takeFragment, &WebPage::shareLink, [] {
                            const std::string o = WebPage::shareOutcome();
                            using O = LinkShare::Outcome;
                            if (o == "pending") return O::pending;
                            if (o == "shared") return O::shared;
                            if (o == "copied") return O::copied;
                            if (o == "cancelled") return O::cancelled;
                            if (o == "failed") return O::failed;
                            return O::none;
                        }});
    PageState::install(&WebPage::setState);
    AppSettings settings;
    settings.content = content_.get();
    settings.scene = options.scene;
    settings.seed = std::random_device{}();
    // A bad value from the address is reported and skipped: the game still starts.
    settings.configure = [assignments = options.assignments](std::string*) {
        std::string why;
        for (const std::string& assignment : assignments)
            if (!StaticFields::set(assignment, &why)) Log::error("web", "set " + assignment + ": " + why);
        return true;
    };
    int exitCode = 0;
    if (!app_.init(settings, &error, &exitCode)) {
        WebPage::fatal(kDataProblem);
        return false;
    }
    Haptics::install(&WebPage::vibrate);
    attachPageEvents();
    return true;
}

bool WebApp::createContext() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE; // an opaque canvas composites faster
    // Multisampling only on screens of under two device pixels per CSS pixel
    // (desktop monitors, old phones). Side by side at a ratio of 3 (the driving
    // scene at 1170 x 2532), 4x MSAA smooths stair steps a third of a CSS pixel
    // tall that are hard to see at a phone's 450 ppi, while it keeps four
    // samples of colour and depth for three million pixels and resolves them
    // every frame: fill and memory the game's 60 frames a second need more on
    // a mid-range phone. At a ratio of 1 the steps are plain to see and the
    // canvas is a ninth of the size.
    attributes.antialias = emscripten_get_device_pixel_ratio() < 2.0 ? EM_TRUE : EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = emscripten_webgl_create_context(options_.canvas.c_str(), &attributes);
    if (gl <= 0) {
        Log::error("gl", "cannot create a WebGL 2 context on " + options_.canvas + " (code " + std::to_string(gl) + ")");
        WebPage::fatal(kNoWebGL2);
        return false;
    }
    gl_ = gl;
    emscripten_webgl_make_context_current(gl);
    lw_web_expose_gl();
    // Page memory: a texture's pixels go once WebGL has them (baked again if needed).
    TextureLibrary::setLetUploadedPixelsGo(true);
    // Long tasks: a scene's textures are baked over the frames before it opens.
    TextureLibrary::setPrepareAhead(true);
    return true;
}

void WebApp::attachPageEvents() {
    input_.attach(options_.canvas);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &WebApp::visibilityThunk);
    emscripten_set_webglcontextlost_callback(options_.canvas.c_str(), this, EM_FALSE, &WebApp::contextLostThunk);
    emscripten_set_webglcontextrestored_callback(options_.canvas.c_str(), this, EM_FALSE,
                                                 &WebApp::contextRestoredThunk);
}

std::unique_ptr<PrefStore> WebApp::openStore(std::string* /*notice*/) {
    // The store tells the page itself, as a banner over the game.
    return std::make_unique<LocalStoragePrefStore>(std::string(LocalStoragePrefStore::kPrefix),
                                                   [](std::string_view text) { WebPage::notice("prefs", text); });
}

std::unique_ptr<AudioBackend> WebApp::openAudio() { return WebAudio::start(); }

void WebApp::describeScreen(InputBuilder& input) {
    // The game's screen: the canvas less the safe-area insets (fitCanvas).
    if (width_ > 0 && height_ > 0) {
        const Rect game = ScreenArea::gameRect(width_, height_);
        input.setScreenSize(int(game.width), int(game.height));
    }
    input.setTouchScreen(WebPage::touchScreen());
}

double WebApp::now() const { return emscripten_get_now() / 1000.0; }

void WebApp::fitCanvas() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(options_.canvas.c_str(), &cssWidth, &cssHeight);
    if (cssWidth <= 0 || cssHeight <= 0) return; // not laid out yet
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = std::max(1, int(cssWidth * ratio + 0.5));
    const int height = std::max(1, int(cssHeight * ratio + 0.5));
    const SafeInsets css = WebPage::safeAreaInsets();
    if (width == width_ && height == height_ && css == insets_) return;
    if (width != width_ || height != height_) emscripten_set_canvas_element_size(options_.canvas.c_str(), width, height);
    width_ = width;
    height_ = height;
    insets_ = css;
    // The 3D picture fills the canvas; the game's screen (everything read or
    // tapped) is what the status bar, notch and home indicator leave.
    const double sx = double(width) / cssWidth, sy = double(height) / cssHeight;
    const Rect game = ScreenArea::update(width, height, {float(css.top * sy), float(css.right * sx),
                                                         float(css.bottom * sy), float(css.left * sx)});
    app_.input().setScreenSize(int(game.width), int(game.height));
    input_.setScale(sx, sy);
    input_.setGameOrigin(game.x, double(height) - game.yMax());
}

std::optional<double> WebApp::nextFrameTime() {
    // Held sideways, the page covers the game with "Turn your phone upright":
    // the game waits behind it rather than driving on unseen, and comes back
    // as the page does from being hidden, without a jump in time.
    const bool sideways = WebPage::askingForUpright();
    if (sideways != sideways_) {
        sideways_ = sideways;
        if (sideways) input_.releaseAll(); // the finger that turned the phone lifts unseen
        else app_.input().appInterrupted();
        pacer_.restart();
    }
    if (sideways_ && drewFirstFrame_) return std::nullopt;
    // Without a picture the player cannot see the drive: it waits, and the
    // page says why, until the context is back.
    if (contextLost_) return std::nullopt;
    const std::optional<float> dt = pacer_.tick(emscripten_get_now() / 1000.0);
    if (!dt) return std::nullopt;
    return double(*dt);
}

bool WebApp::pollEvents(InputBuilder&, World&, std::uint64_t) {
    // Touches, mouse and keys reached the builder through WebInput's
    // callbacks as they came; the canvas size is checked once a frame.
    fitCanvas();
    WebAudio::update();
    ReducedMotion::set(WebPage::reducedMotion());
    input_.pollGamepads();
    return true;
}

void WebApp::present(World& world) {
    echo_.observe(Input::state());
    // A frame that built a new scene has done enough for one main-thread task:
    // the scene's first picture (its meshes, glyph atlases and draws) comes
    // with the next animation frame, after its first game frame. The canvas
    // keeps the last picture meanwhile.
    const bool newScene = world.sceneLoads() != presentedSceneLoads_;
    presentedSceneLoads_ = world.sceneLoads();
    if (newScene && drewFirstFrame_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer_.render(world, width_, height_);
    if (!drewFirstFrame_) {
        drewFirstFrame_ = true;
        glFinish(); // what the frame costs, not just the queueing of it
        logStartup();
        WebPage::firstFrameDrawn();
    }
}

void WebApp::logStartup() {
    // Where the time to the first frame went, in ms after navigation: "main"
    // is when the code was downloaded, compiled and running.
    std::string line = "started (ms after navigation):";
    auto add = [&line](const char* what, double seconds) {
        line += std::string(line.back() == ':' ? " " : ", ") + what + " " + std::to_string(int(seconds * 1000 + 0.5));
    };
    add("main", mainAt_);
    add("content", contentAt_);
    add("WebGL", glAt_);
    for (const auto& [what, at] : app_.startupSteps())
        if (std::string_view(what) != "start") add(what, at);
    add("first frame", now());
    Log::info("web", line);
}

void WebApp::pageHidden(bool hidden) {
    // No game frames while hidden: the game's clock and time scale stay as
    // they were, and the first frame back runs with 1/60 s.
    if (hidden) {
        emscripten_pause_main_loop();
        input_.releaseAll();
        WebAudio::suspend();
    } else {
        pacer_.restart();
        app_.input().appInterrupted(); // a drive opens its pause page
        emscripten_resume_main_loop();
        WebAudio::resume();
    }
}

void WebApp::frameThunk(void* app) { static_cast<WebApp*>(app)->app_.tick(); }

int WebApp::contextLostThunk(int, const void*, void* app) {
    auto* self = static_cast<WebApp*>(app);
    self->contextLost_ = true;
    self->input_.releaseAll();
    WebPage::pictureLost(true);
    Log::warning("gl", "the WebGL context was lost; the game waits for it to come back");
    return EM_TRUE; // asks the browser to restore it
}

int WebApp::contextRestoredThunk(int, const void*, void* app) {
    auto* self = static_cast<WebApp*>(app);
    // Every buffer, texture and program died with the old context.
    self->renderer_.invalidate();
    self->contextLost_ = false;
    self->pacer_.restart();
    self->app_.input().appInterrupted();
    WebPage::pictureLost(false);
    emscripten_webgl_make_context_current(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(self->gl_));
    Log::info("gl", "the WebGL context is back");
    return EM_TRUE;
}

int WebApp::visibilityThunk(int, const EmscriptenVisibilityChangeEvent* event, void* app) {
    static_cast<WebApp*>(app)->pageHidden(event->hidden != 0);
    return EM_FALSE;
}

} // namespace lw

// For the browser test and for looking at a running page from the console:
// how many game frames ran, and the game's clocks (seconds) and time scale.
extern "C" {
EMSCRIPTEN_KEEPALIVE double laneway_frames() { return lw::running ? double(lw::running->frames()) : 0.0; }
EMSCRIPTEN_KEEPALIVE double laneway_game_time() { return lw::running ? lw::running->world().clock().time : 0.0; }
EMSCRIPTEN_KEEPALIVE double laneway_real_time() { return lw::running ? lw::running->world().clock().unscaledTime : 0.0; }
EMSCRIPTEN_KEEPALIVE void laneway_gui_report() {
    if (lw::running) lw::lw_web_put_gui(lw::running->guiReport().c_str());
}
EMSCRIPTEN_KEEPALIVE double laneway_time_scale() { return lw::running ? double(lw::running->world().timeScale()) : 0.0; }
// The heap, for the browser test's memory figures: bytes allocated now, and
// the heap's top (its high-water mark: the allocator never gives memory back
// to the page, and the WebAssembly memory grows to hold it).
EMSCRIPTEN_KEEPALIVE double laneway_heap_used() { return double(mallinfo().uordblks); }
EMSCRIPTEN_KEEPALIVE double laneway_heap_top() { return double(reinterpret_cast<uintptr_t>(sbrk(0))); }
}
