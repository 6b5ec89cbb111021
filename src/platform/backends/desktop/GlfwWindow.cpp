// The GLFW desktop window (see the header for what it covers).
#include "platform/backends/desktop/GlfwWindow.h"

#include "platform/core/Log.h"

#include <GLES3/gl3.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cstring>

namespace lw {
namespace {

// GLFW reports why a call failed through this callback only; the last
// message is what open() hands back as the reason.
std::string& lastGlfwError() {
    // Kept for the whole run, so a message stays readable after the call that raised it has
    // returned; each new error overwrites it.
    static std::string text;
    return text;
}

// GLFW calls this from inside the failing call, so the text is already in place when that call
// returns. Without a description the code stands in, as in "GLFW error 65543".
void onGlfwError(int code, const char* description) {
    lastGlfwError() = description ? description : ("GLFW error " + std::to_string(code));
}

// Set once a window exists and cleared by the destructor, because glfwInit and glfwTerminate act
// on the whole process, not on one window.
bool windowOpen = false;

} // namespace

std::unique_ptr<GlfwWindow> GlfwWindow::open(const WindowSettings& settings, std::string* error) {
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return nullptr;
    };
    // glfwTerminate in the destructor would close any other window too.
    if (windowOpen) return fail("a game window is already open");
    // An earlier attempt's message must not pass for this one's reason. The callback goes in
    // before glfwInit, which GLFW allows, so that a failed start is explained too.
    lastGlfwError().clear();
    glfwSetErrorCallback(onGlfwError);
    if (!glfwInit()) return fail(lastGlfwError().empty() ? "GLFW could not start" : lastGlfwError());

    // Hints only affect windows created after them, so all are set before glfwCreateWindow.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, settings.resizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_RED_BITS, 8);
    glfwWindowHint(GLFW_GREEN_BITS, 8);
    glfwWindowHint(GLFW_BLUE_BITS, 8);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    // On scaled Windows and X11 desktops the window grows with the scale, so
    // 450 x 720 keeps its physical size instead of shrinking to a stamp.
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);

    GLFWwindow* handle = glfwCreateWindow(settings.width, settings.height, settings.title.c_str(), nullptr, nullptr);
    if (!handle) {
        // Copied before glfwTerminate, which could report an error of its own and overwrite the
        // text. No GlfwWindow exists yet, so its destructor can't shut GLFW down here.
        std::string reason = lastGlfwError().empty() ? "the window could not be created" : lastGlfwError();
        glfwTerminate();
        return fail(reason);
    }
    // Set before the checks below: from here on a failing return destroys `w`, whose destructor
    // closes the window, stops GLFW and clears the flag.
    windowOpen = true;
    std::unique_ptr<GlfwWindow> w(new GlfwWindow(handle));
    // glGetString and glfwSwapInterval both work on the current context, so this has to precede
    // them.
    glfwMakeContextCurrent(handle);

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // The prefix is 10 characters, so version[10] is the major digit: "OpenGL ES 3.2" passes,
    // "OpenGL ES 2.0" fails on the digit and a desktop "4.6" on the prefix.
    w->gles3_ = version && std::strncmp(version, "OpenGL ES ", 10) == 0 && version[10] >= '3' && version[10] <= '9';
    if (!w->gles3_) return fail(std::string("the window's context is not OpenGL ES 3 (") + (version ? version : "?") + ")");
    glfwSwapInterval(settings.vsync ? 1 : 0);
    if (const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
        Log::info("desktop", std::string(version) + " on " + renderer);
    return w;
}

GlfwWindow::~GlfwWindow() {
    if (window_) glfwDestroyWindow(window_);
    glfwTerminate();
    windowOpen = false;
}

// glfwMakeContextCurrent returns nothing, so success is judged by asking which context is current
// afterwards.
bool GlfwWindow::makeCurrent() {
    glfwMakeContextCurrent(window_);
    if (glfwGetCurrentContext() == window_) return true;
    Log::error("desktop", "cannot make the window's context current: " + lastGlfwError());
    return false;
}

glm::ivec2 GlfwWindow::framebufferSize() const {
    glm::ivec2 size{0};
    glfwGetFramebufferSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 GlfwWindow::windowSize() const {
    glm::ivec2 size{0};
    glfwGetWindowSize(window_, &size.x, &size.y);
    return size;
}

void GlfwWindow::swapBuffers() { glfwSwapBuffers(window_); }

bool GlfwWindow::shouldClose() const { return glfwWindowShouldClose(window_) != 0; }

// The installed callbacks run inside this call, on the calling thread.
void GlfwWindow::pollEvents() { glfwPollEvents(); }

// With a 450 x 720 window and a 900 x 1440 framebuffer the scale is 2, so cursor (100, 200)
// becomes (200, 1440 - 400) = (200, 1040). The size check keeps the division from dividing by
// zero.
glm::vec2 GlfwWindow::toFramebufferPixels(glm::dvec2 cursor, glm::ivec2 windowSize, glm::ivec2 framebufferSize) {
    if (windowSize.x <= 0 || windowSize.y <= 0) return glm::vec2(0.0f);
    const glm::dvec2 scale = glm::dvec2(framebufferSize) / glm::dvec2(windowSize);
    return {float(cursor.x * scale.x), float(double(framebufferSize.y) - cursor.y * scale.y)};
}

} // namespace lw

namespace lw {

// Walks every joystick slot, skipping empty ones and those without a gamepad mapping, and folds
// the rest into one state. With no pad found the default GamepadState comes back.
GamepadState GlfwWindow::gamepads() {
    GamepadState all;
    for (int jid = GLFW_JOYSTICK_1; jid <= GLFW_JOYSTICK_LAST; ++jid) {
        GLFWgamepadstate s;
        if (!glfwJoystickIsGamepad(jid) || !glfwGetGamepadState(jid, &s)) continue;
        GamepadState pad;
        pad.connected = true;
        pad.a = s.buttons[GLFW_GAMEPAD_BUTTON_A] == GLFW_PRESS;
        pad.b = s.buttons[GLFW_GAMEPAD_BUTTON_B] == GLFW_PRESS;
        pad.start = s.buttons[GLFW_GAMEPAD_BUTTON_START] == GLFW_PRESS;
        pad.up = s.buttons[GLFW_GAMEPAD_BUTTON_DPAD_UP] == GLFW_PRESS;
        pad.down = s.buttons[GLFW_GAMEPAD_BUTTON_DPAD_DOWN] == GLFW_PRESS;
        pad.left = s.buttons[GLFW_GAMEPAD_BUTTON_DPAD_LEFT] == GLFW_PRESS;
        pad.right = s.buttons[GLFW_GAMEPAD_BUTTON_DPAD_RIGHT] == GLFW_PRESS;
        pad.stickX = s.axes[GLFW_GAMEPAD_AXIS_LEFT_X];
        pad.stickY = -s.axes[GLFW_GAMEPAD_AXIS_LEFT_Y]; // GLFW counts down as positive
        all = all.combined(pad);
    }
    return all;
}

} // namespace lw
