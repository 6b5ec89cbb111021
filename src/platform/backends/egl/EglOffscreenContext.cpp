// EGL surfaceless offscreen context (see the header for what it covers).
#include "platform/backends/egl/EglOffscreenContext.h"

#include "platform/backends/egl/PngWriter.h"
#include "platform/core/Log.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LANEWAY_PIN_GL_DRIVERS 1
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif
#endif

namespace lw {
namespace {

std::string eglErrorText() {
    const EGLint code = eglGetError();
    const char* name = "unknown error";
    switch (code) {
    case EGL_SUCCESS: name = "EGL_SUCCESS"; break;
    case EGL_NOT_INITIALIZED: name = "EGL_NOT_INITIALIZED"; break;
    case EGL_BAD_ACCESS: name = "EGL_BAD_ACCESS"; break;
    case EGL_BAD_ALLOC: name = "EGL_BAD_ALLOC"; break;
    case EGL_BAD_ATTRIBUTE: name = "EGL_BAD_ATTRIBUTE"; break;
    case EGL_BAD_CONFIG: name = "EGL_BAD_CONFIG"; break;
    case EGL_BAD_CONTEXT: name = "EGL_BAD_CONTEXT"; break;
    case EGL_BAD_DISPLAY: name = "EGL_BAD_DISPLAY"; break;
    case EGL_BAD_MATCH: name = "EGL_BAD_MATCH"; break;
    case EGL_BAD_PARAMETER: name = "EGL_BAD_PARAMETER"; break;
    case EGL_BAD_SURFACE: name = "EGL_BAD_SURFACE"; break;
    default: break;
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04x", unsigned(code));
    return std::string(hex) + " " + name;
}

bool hasExtension(const char* list, std::string_view name) {
    if (!list) return false;
    std::string_view rest(list);
    while (!rest.empty()) {
        const size_t space = rest.find(' ');
        if (rest.substr(0, space) == name) return true;
        if (space == std::string_view::npos) break;
        rest.remove_prefix(space + 1);
    }
    return false;
}

// Every surfaceless context shares one EGLDisplay (EGL hands out the same
// handle each time), and eglTerminate on it would pull the rug from under any
// other live context. So the display is terminated when the last one goes.
std::mutex displayMutex;
int liveContexts = 0;

void releaseDisplay(EGLDisplay display) {
    std::lock_guard lock(displayMutex);
    if (liveContexts == 0) eglTerminate(display);
}

// Under the sanitizers only. Mesa's GL driver keeps a few blocks from EGL's
// start-up for good, and EGL unloads the driver before the leak check runs at
// exit, so the report cannot name the library and no suppression by library
// (tools/lsan.supp) could match it. Kept loaded (RTLD_NODELETE on the copy
// already in memory), the driver is named, and only its own blocks are let go.
void pinGlDrivers() {
#if defined(LANEWAY_PIN_GL_DRIVERS)
    // Named first, opened after: the list is locked while it is walked.
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.ends_with("_dri.so")) static_cast<std::vector<std::string>*>(out)->emplace_back(name);
            return 0;
        },
        &drivers);
    for (const std::string& driver : drivers) dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

} // namespace

std::unique_ptr<EglOffscreenContext> EglOffscreenContext::create(int width, int height, std::string* error) {
    auto fail = [&](std::string text) {
        if (error) *error = "EGL offscreen: " + std::move(text);
        return nullptr;
    };
    if (width <= 0 || height <= 0)
        return fail("size " + std::to_string(width) + "x" + std::to_string(height) + " is not positive");

    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_EXT_platform_base") ||
        !hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
        return fail("this EGL has no surfaceless platform (EGL_MESA_platform_surfaceless); Mesa's EGL is needed");
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return fail("eglGetPlatformDisplayEXT is missing");

    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return fail("no surfaceless display: " + eglErrorText());
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) return fail("eglInitialize failed: " + eglErrorText());
    pinGlDrivers();

    // From here on a failure must give the display back.
    auto failAndRelease = [&](std::string text) {
        releaseDisplay(display);
        return fail(std::move(text));
    };
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return failAndRelease("OpenGL ES is not available: " + eglErrorText());

    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                       EGL_RED_SIZE,     8,               EGL_GREEN_SIZE,      8,
                                       EGL_BLUE_SIZE,    8,               EGL_ALPHA_SIZE,      8,
                                       EGL_DEPTH_SIZE,   24,              EGL_STENCIL_SIZE,    8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1)
        return failAndRelease("no RGBA8 pbuffer config for OpenGL ES 3");

    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 3, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) return failAndRelease("no OpenGL ES 3 context: " + eglErrorText());

    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) {
        const std::string reason = eglErrorText();
        eglDestroyContext(display, context);
        return failAndRelease("no " + std::to_string(width) + "x" + std::to_string(height) + " pbuffer: " + reason);
    }

    std::unique_ptr<EglOffscreenContext> c(new EglOffscreenContext);
    {
        std::lock_guard lock(displayMutex);
        ++liveContexts;
    }
    c->display_ = display;
    c->surface_ = surface;
    c->context_ = context;
    c->width_ = width;
    c->height_ = height;
    if (!c->makeCurrent()) return fail("the new context cannot be made current"); // c's destructor cleans up

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    c->renderer_ = renderer ? renderer : "";
    // "OpenGL ES 3.2 Mesa ..." – anything from 3.0 up is what the renderer targets.
    c->gles3_ = version && std::strncmp(version, "OpenGL ES ", 10) == 0 && version[10] >= '3' && version[10] <= '9';
    if (!c->gles3_) return fail(std::string("the context is not OpenGL ES 3 (") + (version ? version : "?") + ")");
    glViewport(0, 0, width, height);
    return c;
}

EglOffscreenContext::~EglOffscreenContext() {
    if (!display_) return;
    if (eglGetCurrentContext() == context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(display_, surface_);
    if (context_) eglDestroyContext(display_, context_);
    {
        std::lock_guard lock(displayMutex);
        --liveContexts;
    }
    releaseDisplay(display_);
}

bool EglOffscreenContext::makeCurrent() {
    if (eglGetCurrentContext() == context_ && eglGetCurrentSurface(EGL_DRAW) == surface_) return true;
    if (eglMakeCurrent(display_, surface_, surface_, context_)) return true;
    Log::error("egl", "cannot make the offscreen context current: " + eglErrorText());
    return false;
}

void EglOffscreenContext::swapBuffers() {
    if (makeCurrent()) glFinish();
}

std::vector<uint8_t> EglOffscreenContext::readPixels(int width, int height) {
    if (width <= 0 || height <= 0 || width > width_ || height > height_) {
        Log::error("egl", "readPixels " + std::to_string(width) + "x" + std::to_string(height) +
                              " is outside the " + std::to_string(width_) + "x" + std::to_string(height_) +
                              " framebuffer; nothing read");
        return {};
    }
    if (!makeCurrent()) return {};
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    // Read what was drawn into the default framebuffer, whatever the renderer left bound.
    GLint boundRead = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &boundRead);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(boundRead));
    return pixels;
}

bool EglOffscreenContext::writePng(const std::string& path, std::string* error) {
    const std::vector<uint8_t> pixels = readPixels(width_, height_);
    if (pixels.empty()) {
        if (error) *error = "cannot write " + path + ": the framebuffer could not be read";
        return false;
    }
    return lw::writePng(path, width_, height_, pixels, error);
}

} // namespace lw
