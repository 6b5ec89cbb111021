#pragma once
// An OpenGL ES 3 context with no display at all: EGL on Mesa's surfaceless
// platform drawing into a pbuffer (llvmpipe when there is no GPU). Screenshots
// of headless runs and the renderer's tests draw here.
//
// Supports: one fixed-size pbuffer as the default framebuffer (RGBA8, 24-bit
//           depth, 8-bit stencil), reading it back, writing it as a PNG.
// Lacks:    resizing (make a new context), presenting anything, other EGL
//           platforms (X11, Wayland, GBM, devices).
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lw {

class EglOffscreenContext final {
public:
    // Opens the surfaceless display, makes a width x height pbuffer and a
    // GLES 3 context on it, and makes that current on this thread. Null and
    // *error set when EGL, the surfaceless platform or a GLES 3 config is
    // missing, or the size is not positive.
    static std::unique_ptr<EglOffscreenContext> create(int width, int height, std::string* error);
    ~EglOffscreenContext();
    EglOffscreenContext(const EglOffscreenContext&) = delete;
    EglOffscreenContext& operator=(const EglOffscreenContext&) = delete;

    bool makeCurrent();
    glm::ivec2 framebufferSize() const { return {width_, height_}; }
    // Nothing to present: waits for the drawing to finish so it can be read.
    void swapBuffers();
    bool isGles3() const { return gles3_; }

    // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    const std::string& rendererName() const { return renderer_; }

    // The lower-left width x height pixels as RGBA8, rows bottom-up (row 0 is
    // the bottom), exactly as GL stores them. A size outside the pbuffer logs
    // an error and gives an empty vector.
    std::vector<uint8_t> readPixels(int width, int height);
    // The whole pbuffer as an upright PNG. False and *error set on failure.
    bool writePng(const std::string& path, std::string* error);

private:
    EglOffscreenContext() = default;

    // EGLDisplay / EGLSurface / EGLContext, kept opaque so EGL's headers stay in the .cpp.
    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool gles3_ = false;
    std::string renderer_;
};

} // namespace lw
