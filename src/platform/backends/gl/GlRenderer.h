#pragma once
// Draws a World with OpenGL ES 3.0 (WebGL2 in the browser) into the current
// framebuffer 0: the 3D view of the main camera, then the 2D GUI over it, then
// the full-screen fade.
//
// 3D: the camera's background colour is cleared; every enabled MeshRenderer
// on an active object is drawn with its materials (colour, texture, texture
// offset and scale, opaque / transparent / unlit) under the world's
// DirectionalLight with its ambient light and fog. Objects beyond their
// layer's cull distance (measured to the centre of their bounds) or outside
// the view are skipped. Opaque and unlit renderers come first, grouped so
// that every mesh + texture pair is one instanced draw whatever the colours;
// then transparent renderers and sprite renderers back to front (by `order`
// first, then by distance), neighbours of the same kind still instanced;
// then particle bursts and trail ribbons.
//
// 2D: the GuiDrawList quads in their order, neighbours with the same
// picture in one draw; then ScreenFade::current() when it belongs to this
// world and is not clear.
//
// GL objects are made on first use: build the renderer anywhere, draw with a
// context current. Textures are uploaded once (premultiplied, with mipmaps)
// and kept; a texture replaced under the same name is noticed and uploaded
// again. The renderer deletes its GL objects when destroyed, so destroy it
// with its context current, or call invalidate() first when the context is
// already gone (a lost WebGL context, a closed window): invalidate() forgets
// every GL object without a GL call, and the next render() makes them anew.
#include <memory>

namespace lw {

class World;

struct RenderStats {
    int drawCalls = 0;  // glDraw* calls this frame, 3D and 2D
    int triangles = 0;  // triangles submitted, all instances counted
    int instances = 0;  // mesh instances drawn (renderer x sub-mesh)
    int culled = 0;     // mesh renderers skipped: outside the view or beyond their cull distance
    int guiQuads = 0;
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws one frame of `world` at width x height pixels (sets the viewport).
    // False when nothing could be drawn: a size of zero, or shaders the driver
    // refused (logged once; the frame is then cleared to the background).
    bool render(World& world, int width, int height);

    const RenderStats& lastFrameStats() const;

    // The context is gone: forget every GL object, make them again on the next render().
    void invalidate();
    // Deletes every GL object now (context current); the next render() makes them again.
    void release();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace lw
