// The desktop driver (see the header for what it covers): a GLFW window as
// the App's backend.
#include "platform/backends/desktop/DesktopApp.h"

#include "platform/app/App.h"
#include "platform/backends/Backend.h"
#include "platform/backends/desktop/GlfwWindow.h"
#include "platform/backends/native/NativeStore.h"
#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/gui/ScreenArea.h"
#include "platform/input/GamepadMapper.h"
#include "platform/input/InputBuilder.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Camera.h"
#ifdef LANEWAY_HAS_OPENAL
#include "platform/backends/openal/OpenALAudioBackend.h"
#endif

#include <GLES3/gl3.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <optional>

namespace lw {
namespace {

std::optional<Key> gameKey(int glfwKey) {
    switch (glfwKey) {
    case GLFW_KEY_ESCAPE: return Key::Escape;
    case GLFW_KEY_LEFT: return Key::Left;
    case GLFW_KEY_RIGHT: return Key::Right;
    case GLFW_KEY_UP: return Key::Up;
    case GLFW_KEY_DOWN: return Key::Down;
    case GLFW_KEY_A: return Key::A;
    case GLFW_KEY_D: return Key::D;
    case GLFW_KEY_W: return Key::W;
    case GLFW_KEY_S: return Key::S;
    case GLFW_KEY_SPACE: return Key::Space;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER: return Key::Enter;
    case GLFW_KEY_P: return Key::Pause;
    default: return std::nullopt;
    }
}

// The game is portrait: a window dragged wider than the reference page keeps
// the game's screen at that shape in its middle, the 3D picture across the
// whole window, and the screen's layout is done again for the new size.
void fitGameScreen(InputBuilder& input, int width, int height) {
    // A minimised window reports 0 x 0; the game keeps the last real size.
    if (width <= 0 || height <= 0) return;
    const Rect game = ScreenArea::update(width, height, {}, ScreenArea::portraitAspect);
    input.setScreenSize(int(game.width), int(game.height));
}

class DesktopBackend final : public Backend {
public:
    DesktopBackend(GlfwWindow& window, const RunOptions& options, const RenderFrame& renderFrame)
        : window_(window), options_(options), renderFrame_(renderFrame) {}
    ~DesktopBackend() override { detachEvents(); }

    // The GLFW callbacks feed the builder as events arrive; pollEvents() lets
    // them run.
    void attachEvents(InputBuilder& input) {
        input_ = &input;
        GLFWwindow* handle = window_.handle();
        glfwGetCursorPos(handle, &cursor_.x, &cursor_.y);
        glfwSetWindowUserPointer(handle, this);
        glfwSetMouseButtonCallback(handle, onMouseButton);
        glfwSetCursorPosCallback(handle, onCursorPos);
        glfwSetKeyCallback(handle, onKey);
        glfwSetFramebufferSizeCallback(handle, onFramebufferSize);
    }
    void detachEvents() {
        if (!input_) return;
        GLFWwindow* handle = window_.handle();
        glfwSetWindowUserPointer(handle, nullptr);
        glfwSetMouseButtonCallback(handle, nullptr);
        glfwSetCursorPosCallback(handle, nullptr);
        glfwSetKeyCallback(handle, nullptr);
        glfwSetFramebufferSizeCallback(handle, nullptr);
        input_ = nullptr;
    }

    std::unique_ptr<PrefStore> openStore(std::string* notice) override { return openNativeStore(options_, notice); }

    std::unique_ptr<AudioBackend> openAudio() override {
#ifdef LANEWAY_HAS_OPENAL
        return std::make_unique<OpenALAudioBackend>();
#else
        Log::warning("audio", "built without OpenAL: the game plays silently");
        return nullptr;
#endif
    }

    void describeScreen(InputBuilder& input) override {
        const glm::ivec2 fb = window_.framebufferSize();
        fitGameScreen(input, fb.x, fb.y);
        input.setTouchScreen(false);
    }

    bool pollEvents(InputBuilder& input, World&, std::uint64_t frame) override {
        if (frame > 0 && stopsAfter(frame)) return false;
        window_.pollEvents();
        pads_.update(GlfwWindow::gamepads(), input);
        return !window_.shouldClose();
    }

    double now() const override { return glfwGetTime(); }

    std::optional<double> nextFrameTime() override {
        const double t = glfwGetTime();
        if (!started_) {
            // The first frame runs with a frame's worth, as on the page.
            started_ = true;
            start_ = previous_ = t;
            return 1.0 / 60.0;
        }
        const double dt = t - previous_; // the world clamps long stalls itself
        previous_ = t;
        return dt;
    }

    void present(World& world) override {
        const glm::ivec2 size = window_.framebufferSize();
        glViewport(0, 0, size.x, size.y);
        if (renderFrame_) renderFrame_(world, size.x, size.y);
        window_.swapBuffers();
    }

private:
    bool stopsAfter(std::uint64_t frames) const {
        if (options_.frames > 0 && frames >= options_.frames) return true;
        return options_.seconds > 0 && previous_ - start_ >= options_.seconds;
    }

    static DesktopBackend& of(GLFWwindow* w) { return *static_cast<DesktopBackend*>(glfwGetWindowUserPointer(w)); }

    glm::vec2 cursorPixels(double x, double y) const {
        return ScreenArea::toGame(
            GlfwWindow::toFramebufferPixels({x, y}, window_.windowSize(), window_.framebufferSize()));
    }

    static void onMouseButton(GLFWwindow* w, int button, int action, int /*mods*/) {
        if (button != GLFW_MOUSE_BUTTON_LEFT) return;
        DesktopBackend& b = of(w);
        const glm::vec2 p = b.cursorPixels(b.cursor_.x, b.cursor_.y);
        if (action == GLFW_PRESS)
            b.input_->mouseDown(p);
        else if (action == GLFW_RELEASE)
            b.input_->mouseUp(p);
    }

    static void onCursorPos(GLFWwindow* w, double x, double y) {
        DesktopBackend& b = of(w);
        b.cursor_ = {x, y};
        b.input_->mouseMove(b.cursorPixels(x, y));
    }

    static void onKey(GLFWwindow* w, int key, int /*scancode*/, int action, int /*mods*/) {
        const std::optional<Key> k = gameKey(key);
        if (!k) return;
        if (action == GLFW_PRESS)
            of(w).input_->keyDown(*k);
        else if (action == GLFW_RELEASE)
            of(w).input_->keyUp(*k);
        // GLFW_REPEAT: a held key is one press; the builder would ignore it anyway.
    }

    static void onFramebufferSize(GLFWwindow* w, int width, int height) {
        fitGameScreen(*of(w).input_, width, height);
    }

    GlfwWindow& window_;
    const RunOptions& options_;
    const RenderFrame& renderFrame_;
    InputBuilder* input_ = nullptr;
    GamepadMapper pads_;
    // Where the cursor was as of the events handled so far. Buttons use it
    // rather than glfwGetCursorPos, which asks where the pointer is now: a
    // press followed quickly by a drag would otherwise land at the drag's end.
    glm::dvec2 cursor_{0.0};
    bool started_ = false;
    double start_ = 0.0;
    double previous_ = 0.0;
};

} // namespace

void clearToBackground(World& world, int /*width*/, int /*height*/) {
    const Camera* camera = Camera::onTop(world);
    const Color c = camera ? camera->backgroundColor : Color(0.35f, 0.6f, 0.9f, 1.0f);
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

int runDesktop(const RunOptions& o, const RenderFrame& renderFrame) {
    std::string error;
    auto content = Content::open(o.contentDir, &error);
    if (!content) {
        Log::error("content", error);
        return 1;
    }

    // The window comes before the preference store, so a machine without a
    // display falls back without having touched the saved progress.
    auto window = GlfwWindow::open(WindowSettings{}, &error);
    if (!window) {
        Log::error("desktop", "no display: " + error);
        return kNoDisplayExitCode;
    }

    DesktopBackend backend(*window, o, renderFrame);
    int exitCode = 0;
    {
        App app(backend);
        AppSettings settings;
        settings.content = content.get();
        settings.scene = o.scene;
        settings.seed = o.seed;
        settings.configure = App::assigning(o.assignments);
        if (!app.init(settings, &error, &exitCode)) {
            if (exitCode == 2) Log::error("app", error);
            return exitCode;
        }
        backend.attachEvents(app.input());
        while (app.tick()) {
        }
        // The callbacks point at the App's input builder.
        backend.detachEvents();
    }
    ScreenArea::reset();
    return exitCode;
}

} // namespace lw
