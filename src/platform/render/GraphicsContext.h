#pragma once
// What the renderer needs from whichever backend owns the GL context: the
// desktop window, the offscreen context used for screenshots, or the browser
// canvas. The renderer issues plain OpenGL ES 3 / WebGL2 calls into the
// default framebuffer (framebuffer 0) once the context is current; everything
// about creating the context, its surface and presenting it stays behind this
// interface, so the same drawing code runs on every target.
#include <glm/glm.hpp>

namespace lw {

class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;

    // Binds the context to the calling thread. False (and a logged error) when
    // the platform refuses; the caller must not draw then.
    virtual bool makeCurrent() = 0;
    // The drawable size in pixels (not window units: on high-density screens a
    // window of 450 x 720 units can be 900 x 1440 pixels). Zero while minimised.
    virtual glm::ivec2 framebufferSize() const = 0;
    // Presents the frame. Offscreen contexts have nothing to present and keep
    // the pixels for reading back.
    virtual void swapBuffers() = 0;
    // True when the context speaks OpenGL ES 3.0 or later (the only API the
    // renderer is written for).
    virtual bool isGles3() const = 0;
};

} // namespace lw
