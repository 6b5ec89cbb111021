// The OpenGL ES 3 / WebGL2 renderer (see the header for what it draws): its
// GL objects and resources, and the frame that runs the two passes.
#include "platform/backends/gl/GlRendererImpl.h"
#include "platform/backends/gl/GlShaders.h"
#include "platform/gui/ScreenArea.h"

namespace lw {

// ---- lifetime -----------------------------------------------------------------------

bool GlRenderer::Impl::ensureCreated() {
    // Answers from the first attempt: created means tried, not succeeded, so refused shaders are
    // not recompiled and logged again each frame. forgetAll clears the flags and allows another
    // try; releaseAll reaches it too.
    if (created) return !failed;
    created = true;
    std::string error;
    // The chain stops at the first program that fails. Programs built before it stay alive until
    // releaseAll, which can run its other deletions as well because GL ignores the name zero.
    if (!meshProgram.build("mesh", GlShaders::meshVertex, GlShaders::meshFragment, &error) ||
        !effectProgram.build("effect", GlShaders::effectVertex, GlShaders::effectFragment, &error) ||
        !guiProgram.build("gui", GlShaders::guiVertex, GlShaders::guiFragment, &error) ||
        !skyProgram.build("sky", GlShaders::skyVertex, GlShaders::skyFragment, &error)) {
        Log::error("render", "the GPU refused the renderer's shaders (" + error + "); drawing the background only");
        failed = true;
        return false;
    }
    failed = false;
    const GLuint mp = meshProgram.id(), ep = effectProgram.id(), gp = guiProgram.id();
    // The braces fill the struct by position, so this order must match its field order. A uniform
    // the driver dropped as unused gives -1, which the glUniform calls ignore.
    mu = {glGetUniformLocation(mp, "uViewProjection"), glGetUniformLocation(mp, "uToLight"),
          glGetUniformLocation(mp, "uLightColor"),     glGetUniformLocation(mp, "uAmbient"),
          glGetUniformLocation(mp, "uLit"),            glGetUniformLocation(mp, "uTexture"),
          glGetUniformLocation(mp, "uCameraPosition"), glGetUniformLocation(mp, "uFogColor"),
          glGetUniformLocation(mp, "uFog"),            glGetUniformLocation(mp, "uOpaque")};
    eu = {glGetUniformLocation(ep, "uViewProjection"), glGetUniformLocation(ep, "uTexture"),
          glGetUniformLocation(ep, "uShape"),          glGetUniformLocation(ep, "uCameraPosition"),
          glGetUniformLocation(ep, "uFogColor"),       glGetUniformLocation(ep, "uFog")};
    gu = {glGetUniformLocation(gp, "uScreenSize"), glGetUniformLocation(gp, "uTexture")};
    const GLuint sp = skyProgram.id();
    su = {glGetUniformLocation(sp, "uInverseViewProjection"), glGetUniformLocation(sp, "uCameraPosition"),
          glGetUniformLocation(sp, "uHorizon"), glGetUniformLocation(sp, "uZenith")};
    glGenVertexArrays(1, &skyVao); // no attributes: the vertex shader makes its corners

    glGenBuffers(1, &instanceBuffer);
    instanceCapacity = effectCapacity = guiCapacity = 0;

    glGenVertexArrays(1, &effectVao);
    glGenBuffers(1, &effectBuffer);
    // A vertex array records which buffer was bound at each glVertexAttribPointer call, so the
    // buffer has to be bound first. upload later replaces the store of that same buffer name,
    // which leaves this layout valid; it need not be set up again each frame.
    glBindVertexArray(effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, effectBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), byteOffset(offsetof(EffectVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), byteOffset(offsetof(EffectVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), byteOffset(offsetof(EffectVertex, r)));

    glGenVertexArrays(1, &guiVao);
    glGenBuffers(1, &guiBuffer);
    glBindVertexArray(guiVao);
    glBindBuffer(GL_ARRAY_BUFFER, guiBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(GuiVertex), byteOffset(offsetof(GuiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GuiVertex), byteOffset(offsetof(GuiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(GuiVertex), byteOffset(offsetof(GuiVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(GuiVertex), byteOffset(offsetof(GuiVertex, coverage)));
    glBindVertexArray(0);

    // The picture of "no texture": one white texel, so every draw samples something.
    const uint8_t texel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);

    // 3D textures repeat (texture offsets scroll them) and are mipmapped;
    // screen pictures are clamped so an edge never picks up the opposite one.
    glGenSamplers(1, &repeatSampler);
    // A sampler object bound to a unit overrides the texture's own filter and wrap settings. This
    // one reads mip levels, so textures drawn with it need a complete chain, which textureOnGpu
    // builds.
    glSamplerParameteri(repeatSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(repeatSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(repeatSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(repeatSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glGenSamplers(1, &clampSampler);
    // No mip filter: font atlases are uploaded with a single level, and with a mipmapping filter
    // GL would treat them as incomplete and sample black.
    glSamplerParameteri(clampSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(clampSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(clampSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(clampSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    meshRendererType = ComponentRegistry::instance().find(std::type_index(typeid(MeshRenderer)));
    spriteRendererType = ComponentRegistry::instance().find(std::type_index(typeid(SpriteRenderer)));
    return true;
}

void GlRenderer::Impl::releaseAll() {
    // A renderer that never drew, or was just invalidated, has nothing to delete and makes no GL
    // call, so it can be destroyed without a context.
    if (!created) return;
    for (auto& [id, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [key, t] : textures) glDeleteTextures(1, &t.id);
    const GLuint buffers[] = {instanceBuffer, effectBuffer, guiBuffer};
    glDeleteBuffers(3, buffers);
    const GLuint arrays[] = {effectVao, guiVao, skyVao};
    glDeleteVertexArrays(3, arrays);
    glDeleteTextures(1, &white);
    const GLuint samplers[] = {repeatSampler, clampSampler};
    glDeleteSamplers(2, samplers);
    meshProgram.release();
    effectProgram.release();
    guiProgram.release();
    skyProgram.release();
    forgetAll();
}

// Resets the bookkeeping to its state before ensureCreated, without deleting anything in GL; on a
// live context releaseAll must delete first or the objects leak. The frame counter keeps running.
void GlRenderer::Impl::forgetAll() {
    meshes.clear();
    textures.clear();
    instanceBuffer = effectVao = effectBuffer = guiVao = guiBuffer = skyVao = white = repeatSampler = clampSampler = 0;
    instanceCapacity = effectCapacity = guiCapacity = 0;
    meshProgram.forget();
    effectProgram.forget();
    guiProgram.forget();
    skyProgram.forget();
    created = false;
    failed = false;
}

// ---- resources ----------------------------------------------------------------------

const GlRenderer::Impl::GpuMesh& GlRenderer::Impl::meshOnGpu(const Mesh& mesh) {
    // Indexing creates an empty entry for an unknown id, and a zero vao marks it as not uploaded.
    // The id is the whole key: a mesh keeps its first upload while its entry lives, so changed
    // geometry shows only under a new id.
    GpuMesh& g = meshes[mesh.id()];
    g.lastUsed = frame;
    if (g.vao) return g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices().size() * sizeof(MeshVertex)), mesh.vertices().data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), byteOffset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), byteOffset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), byteOffset(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    // Normalised: bytes 0 to 255 reach the shader as 0 to 1, for example 51 as 0.2.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex), byteOffset(offsetof(MeshVertex, color)));
    // The element buffer binding is stored in the vertex array, so it has to happen while g.vao is
    // bound; drawing then needs only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices().size() * sizeof(uint32_t)), mesh.indices().data(),
                 GL_STATIC_DRAW);
    // Per-instance placement, tint and texture transform; pointed at the
    // frame's instance data before each draw.
    for (GLuint loc = 4; loc <= 9; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
    return g;
}

// Uploads when the address is new or the recorded identity no longer matches. Font atlases share
// the same map, also keyed by address. The call may change the texture bound on the active unit,
// so bind for drawing after it.
GLuint GlRenderer::Impl::textureOnGpu(const Texture* t) {
    if (!t) return white;
    GpuTexture& g = textures[t];
    g.lastUsed = frame;
    // The same address with another name, size or pixel store is another texture
    // (one replaced in the library): upload it again.
    if (g.id && g.name == t->name() && g.width == t->dataWidth() && g.height == t->dataHeight() &&
        g.content == t->contentId())
        return g.id;
    const int w = t->dataWidth(), h = t->dataHeight();
    if (w <= 0 || h <= 0 || t->pixels().size() != size_t(w) * size_t(h) * 4) {
        Log::error("render", "texture \"" + t->name() + "\" has no usable pixels; drawing it white");
        // Recording the identity here too makes the next call take the early return, so a bad
        // texture is reported once and not on each draw.
        g.name = t->name();
        g.width = w;
        g.height = h;
        g.content = t->contentId();
        if (!g.id) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        const uint8_t texel[4] = {255, 255, 255, 255};
        // One level of 1x1 is already a complete mip chain, so the mipmapping sampler can read it
        // without glGenerateMipmap.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
        return g.id;
    }
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Premultiplied a band of rows at a time: a whole copy of a large panel
    // (2.6 MB) beside its pixels would raise the page's memory high-water
    // mark, which never comes down again.
    const std::vector<uint8_t>& pixels = t->pixels();
    const size_t rowBytes = size_t(w) * 4;
    // At least one row even when a single row exceeds the band size, otherwise the loop would not
    // advance. With a band of 4 rows and h = 10 the loop uploads 4, 4 and 2 rows.
    const int bandRows = int(std::max<size_t>(1, kUploadBandBytes / rowBytes));
    std::vector<uint8_t> band(size_t(std::min(bandRows, h)) * rowBytes);
    for (int y = 0; y < h; y += bandRows) {
        const int rows = std::min(bandRows, h - y);
        const uint8_t* from = pixels.data() + size_t(y) * rowBytes;
        const size_t bytes = size_t(rows) * rowBytes;
        for (size_t i = 0; i < bytes; i += 4) {
            const unsigned a = from[i + 3];
            band[i + 3] = uint8_t(a);
            // Adding 127 before dividing rounds to the nearest value: colour 201 at alpha 128
            // gives (25728 + 127) / 255 = 101, where plain division gives 100. Opaque pixels skip
            // the arithmetic, with the same result.
            for (size_t k = 0; k < 3; ++k) band[i + k] = a == 255 ? from[i + k] : uint8_t((from[i + k] * a + 127) / 255);
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, w, rows, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
    }
    // Has to follow the last band, since the smaller levels are computed from level 0. Averaging
    // premultiplied colours keeps the colour of transparent texels out of the edges.
    glGenerateMipmap(GL_TEXTURE_2D);
    g.name = t->name();
    g.width = w;
    g.height = h;
    g.content = t->contentId();
    band = {};
    // holdsPixels is asked only after this call, because uploaded may let the pixels go. An entry
    // left as the only copy is exempt from sweep.
    t->uploaded(); // the GPU copy stands for the pixels now, where the texture can be remade
    g.onlyCopy = !t->holdsPixels();
    return g.id;
}

GLuint GlRenderer::Impl::atlasOnGpu(const FontAtlas* a) {
    GpuTexture& g = textures[a];
    g.lastUsed = frame;
    // An atlas counts as unchanged while its size and the address of its coverage data stay the
    // same; the bytes themselves are not compared.
    if (g.id && g.width == a->width && g.height == a->height && g.data == a->coverage.data()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    g.width = a->width;
    g.height = a->height;
    g.data = a->coverage.data();
    if (a->width <= 0 || a->height <= 0 || a->coverage.size() != size_t(a->width) * size_t(a->height)) {
        Log::error("render", "a font atlas has no usable coverage; drawing its glyphs as boxes");
        const uint8_t full = 255;
        glBindTexture(GL_TEXTURE_2D, g.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &full);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        return g.id;
    }
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // rows of one byte per texel need not be 4-aligned
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, a->width, a->height, 0, GL_RED, GL_UNSIGNED_BYTE, a->coverage.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return g.id;
}

GLuint GlRenderer::Impl::namedTexture(World& world, const std::string& name) {
    if (name.empty()) return white;
    if (auto it = textureByName.find(name); it != textureByName.end()) return it->second;
    const GLuint id = textureOnGpu(TextureLibrary::of(world).find(name));
    textureByName.emplace(name, id);
    return id;
}

void GlRenderer::Impl::sweep() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        // The limit is exclusive: an entry last used in frame 100 stays through frame 100 +
        // kKeepUnused and goes in a sweep after that. erase returns the following element, which
        // keeps the loop valid.
        if (it->second.lastUsed + kKeepUnused < frame) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.lastUsed + kKeepUnused < frame && !it->second.onlyCopy) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::Impl::upload(GLuint buffer, size_t* capacity, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Grow by doubling; otherwise orphan the old store so the GPU can keep
    // reading last frame's data while this frame's is written.
    if (bytes > *capacity) *capacity = std::max(bytes, *capacity * 2);
    // Capacity 1000 and 1200 bytes give a 2000-byte store; 5000 bytes would give exactly 5000. The
    // whole capacity is allocated even for a small upload, so the size stays steady from frame to
    // frame.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(*capacity), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
}

// ---- GlRenderer ---------------------------------------------------------------------------------

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() { impl_->releaseAll(); }

const RenderStats& GlRenderer::lastFrameStats() const { return impl_->stats; }

void GlRenderer::invalidate() { impl_->forgetAll(); }

void GlRenderer::release() { impl_->releaseAll(); }

bool GlRenderer::render(World& world, int width, int height) {
    Impl& r = *impl_;
    r.stats = {};
    if (width <= 0 || height <= 0) return false;
    // The result is acted on only after the clear, so refused shaders still give a frame in the
    // background colour.
    const bool ready = r.ensureCreated();
    ++r.frame;

    // glClear obeys the scissor rectangle and the colour and depth masks, so state left by other
    // GL code has to be reset before it, or parts of the old picture would survive.
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DITHER);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    // An intro or end camera of a higher depth takes the screen over from the main one.
    const Camera* camera = Camera::onTop(world);
    // Without a camera the GUI still draws, over the sky colour.
    const Color bg = camera ? camera->backgroundColor : Color(0.35f, 0.6f, 0.9f, 1.0f);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (!ready) return false;

    if (camera) {
        // With fog the sky fades from the fog colour at the horizon to the
        // background colour overhead; without, it is the plain background.
        const DirectionalLight* light = DirectionalLight::main(world);
        // Equal fog and background colours would give a gradient of one colour, which the clear
        // has already drawn.
        if (light && light->fog && !(light->fogColor == camera->backgroundColor)) r.drawSky(*camera, *light, width, height);
        r.draw3D(world, *camera, width, height);
    }
    r.draw2D(world, ScreenArea::gameRect(width, height), width, height);
    // Textures baked ahead for the next scene go to the GPU now, so their
    // pixels can go at once instead of waiting for the scene's first draw.
    for (const Texture* t : TextureLibrary::of(world).takeBakedAhead()) r.textureOnGpu(t);
    // Runs after the frame's draws, so no texture or mesh queued for drawing is deleted before its
    // draw call.
    if (r.frame % Impl::kSweepEvery == 0) r.sweep();
    return true;
}

} // namespace lw
