#pragma once
// The desktop game window: GLFW 3 with an OpenGL ES 3.0 context (Mesa on
// Linux), the same GL the browser build gets through WebGL2.
//
// Supports: one window at a time, portrait by default, resizable, vsync,
//           high-density screens (the framebuffer can be larger than the
//           window), converting cursor positions to framebuffer pixels.
// Lacks:    full screen, several windows, a desktop OpenGL fallback when the
//           driver has no GLES 3.
#include "platform/input/GamepadMapper.h"
#include "platform/render/GraphicsContext.h"

#include <memory>
#include <string>

struct GLFWwindow;

namespace lw {

struct WindowSettings {
    int width = 450;  // window units (pixels on most screens)
    int height = 720;
    std::string title = "Laneway";
    bool resizable = true;
    bool vsync = true;
};

class GlfwWindow final : public GraphicsContext {
public:
    // Starts GLFW, opens the window with its context current on this thread.
    // Null and *error set (e.g. "X11: The DISPLAY environment variable is
    // missing") when there is no display, no GLES 3, or a window is already open.
    static std::unique_ptr<GlfwWindow> open(const WindowSettings& settings, std::string* error);
    ~GlfwWindow() override; // closes the window and shuts GLFW down
    GlfwWindow(const GlfwWindow&) = delete;
    GlfwWindow& operator=(const GlfwWindow&) = delete;

    bool makeCurrent() override;
    glm::ivec2 framebufferSize() const override;
    void swapBuffers() override;
    bool isGles3() const override { return gles3_; }

    // Window units, which the cursor is reported in.
    glm::ivec2 windowSize() const;
    bool shouldClose() const;
    void pollEvents();
    GLFWwindow* handle() const { return window_; }

    // A cursor position in window units (origin top-left, y down) as
    // framebuffer pixels (origin bottom-left, y up), the space the game's input
    // uses. The two sizes differ on high-density screens. A zero window size
    // (minimised) gives the origin.
    static glm::vec2 toFramebufferPixels(glm::dvec2 cursor, glm::ivec2 windowSize, glm::ivec2 framebufferSize);

    // Every connected gamepad GLFW knows the layout of, as one.
    static GamepadState gamepads();

private:
    explicit GlfwWindow(GLFWwindow* window) : window_(window) {}

    GLFWwindow* window_ = nullptr;
    bool gles3_ = false;
};

} // namespace lw
