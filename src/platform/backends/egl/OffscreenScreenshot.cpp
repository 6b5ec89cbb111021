// Offscreen screenshots (see the header).
#include "platform/backends/egl/OffscreenScreenshot.h"

#include "platform/backends/egl/EglOffscreenContext.h"

namespace lw {

bool renderOffscreenPng(int width, int height, const std::function<void(int w, int h)>& draw,
                        const std::string& path, std::string* error) {
    // The context lives only as long as this call, so a renderer used inside draw has to release
    // its GL objects before draw returns.
    auto context = EglOffscreenContext::create(width, height, error);
    if (!context) return false;
    if (draw) draw(width, height);
    context->swapBuffers();
    return context->writePng(path, error);
}

} // namespace lw
