// The desktop frame loop (see the header for what it covers).
#include "platform/backends/desktop/DesktopApp.h"

#include "platform/backends/desktop/GlfwWindow.h"
#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/core/StaticFields.h"
#include "platform/core/World.h"
#include "platform/gui/ScreenArea.h"
#include "platform/input/GamepadMapper.h"
#include "platform/input/InputBuilder.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"

#include <GLES3/gl3.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <optional>

namespace lw {
namespace {

// What the GLFW callbacks reach through the window's user pointer.
struct EventTarget {
    GlfwWindow* window = nullptr;
    InputBuilder* input = nullptr;
    // Where the cursor was as of the events handled so far. Buttons use it
    // rather than glfwGetCursorPos, which asks where the pointer is now: a
    // press followed quickly by a drag would otherwise land at the drag's end.
    glm::dvec2 cursor{0.0};

    glm::vec2 cursorPixels(double x, double y) const {
        return ScreenArea::toGame(
            GlfwWindow::toFramebufferPixels({x, y}, window->windowSize(), window->framebufferSize()));
    }
};

EventTarget& target(GLFWwindow* w) { return *static_cast<EventTarget*>(glfwGetWindowUserPointer(w)); }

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

void onMouseButton(GLFWwindow* w, int button, int action, int /*mods*/) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    EventTarget& t = target(w);
    const glm::vec2 p = t.cursorPixels(t.cursor.x, t.cursor.y);
    if (action == GLFW_PRESS)
        t.input->mouseDown(p);
    else if (action == GLFW_RELEASE)
        t.input->mouseUp(p);
}

void onCursorPos(GLFWwindow* w, double x, double y) {
    EventTarget& t = target(w);
    t.cursor = {x, y};
    t.input->mouseMove(t.cursorPixels(x, y));
}

void onKey(GLFWwindow* w, int key, int /*scancode*/, int action, int /*mods*/) {
    const std::optional<Key> k = gameKey(key);
    if (!k) return;
    if (action == GLFW_PRESS)
        target(w).input->keyDown(*k);
    else if (action == GLFW_RELEASE)
        target(w).input->keyUp(*k);
    // GLFW_REPEAT: a held key is one press; the builder would ignore it anyway.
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

void onFramebufferSize(GLFWwindow* w, int width, int height) { fitGameScreen(*target(w).input, width, height); }

void warnHeadlessOnly(const HeadlessOptions& o) {
    for (const auto& [given, name] : {std::pair{!o.inputFile.empty(), "--input"},
                                      std::pair{!o.dumpFile.empty(), "--dump"},
                                      std::pair{!o.screenshotFile.empty(), "--screenshot"}})
        if (given) Log::warning("desktop", std::string(name) + " works with --headless only; ignored in the window");
}

} // namespace

void clearToBackground(World& world, int /*width*/, int /*height*/) {
    const Camera* camera = Camera::onTop(world);
    const Color c = camera ? camera->backgroundColor : Color(0.35f, 0.6f, 0.9f, 1.0f);
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

int runDesktop(const HeadlessOptions& o, const RenderFrame& renderFrame) {
    std::string error;
    auto content = Content::open(o.contentDir, &error);
    if (!content) {
        Log::error("content", error);
        return 1;
    }
    warnHeadlessOnly(o);

    // The window comes before the preference store, so a machine without a
    // display falls back without having touched the saved progress.
    auto window = GlfwWindow::open(WindowSettings{}, &error);
    if (!window) {
        Log::error("desktop", "no display: " + error);
        return kNoDisplayExitCode;
    }

    installNativePrefs(o);

    int exitCode = 0;
    {
        World world(content.get(), o.seed);
        const std::string scene = o.scene.empty() ? content->buildList().front() : o.scene;
        bool ready = world.loadSceneNow(scene, &error);
        // As in the headless runner: after the scene's create hooks, before its first frame.
        for (size_t i = 0; ready && i < o.assignments.size(); ++i)
            if (!StaticFields::set(o.assignments[i], &error)) {
                Log::error("app", error);
                ready = false;
            }
        if (!ready) {
            exitCode = 1;
        } else {
            InputBuilder input;
            const glm::ivec2 fb = window->framebufferSize();
            fitGameScreen(input, fb.x, fb.y);
            GamepadMapper pads;

            EventTarget events{window.get(), &input};
            GLFWwindow* handle = window->handle();
            glfwGetCursorPos(handle, &events.cursor.x, &events.cursor.y);
            glfwSetWindowUserPointer(handle, &events);
            glfwSetMouseButtonCallback(handle, onMouseButton);
            glfwSetCursorPosCallback(handle, onCursorPos);
            glfwSetKeyCallback(handle, onKey);
            glfwSetFramebufferSizeCallback(handle, onFramebufferSize);

            const double start = glfwGetTime();
            double previous = start;
            uint64_t frame = 0;
            while (!window->shouldClose()) {
                window->pollEvents();
                pads.update(GlfwWindow::gamepads(), input);
                const double now = glfwGetTime();
                const InputState state = input.snapshot();
                world.frame(float(now - previous), &state); // the world clamps long stalls itself
                previous = now;

                const glm::ivec2 size = window->framebufferSize();
                glViewport(0, 0, size.x, size.y);
                if (renderFrame) renderFrame(world, size.x, size.y);
                window->swapBuffers();

                ++frame;
                if (o.frames > 0 && frame >= o.frames) break;
                if (o.seconds > 0 && now - start >= o.seconds) break;
            }
            // The callbacks point at locals of this block.
            glfwSetWindowUserPointer(handle, nullptr);
            glfwSetMouseButtonCallback(handle, nullptr);
            glfwSetCursorPosCallback(handle, nullptr);
            glfwSetKeyCallback(handle, nullptr);
            glfwSetFramebufferSizeCallback(handle, nullptr);
        }
    }
    Prefs::install(nullptr);
    ScreenArea::reset();
    return exitCode;
}

} // namespace lw
