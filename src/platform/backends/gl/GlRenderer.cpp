// The OpenGL ES 3 / WebGL2 renderer (see the header for what it draws).
#include "platform/backends/gl/GlRenderer.h"

#include "platform/backends/gl/GlProgram.h"
#include "platform/core/Engine.h"
#include "platform/gui/GuiDrawList.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/Light.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/TrailRibbon.h"
#include "platform/tween/ScreenFade.h"

#include <GLES3/gl3.h>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lw {

namespace {

// ---- shaders --------------------------------------------------------------------
// Colours are blended premultiplied (ONE, ONE_MINUS_SRC_ALPHA): textures are
// premultiplied on upload, so filtered and mipmapped edges never darken.

const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;
layout(location = 9) in vec4 aUvTransform;
uniform mat4 uViewProjection;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLit;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
out vec3 vLight;
out float vGlow;
out vec3 vOwn;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Normals under rotation and scale (no shear): m * (n / scale^2) is the
    // inverse transpose without inverting anything.
    mat3 m = mat3(model);
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 n = normalize(m * (aNormal / max(s2, vec3(1e-12))));
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 lit = uAmbient * (0.85 + 0.15 * n.y) + uLightColor * diffuse;
    vLight = mix(vec3(1.0), lit, uLit);
    vColor = aColor * aTint;
    // On opaque materials a vertex alpha below 1 marks a lamp: it keeps its
    // own colour (a red tail light on a blue body) and glows by 1 - alpha, so
    // it reads on the shaded side too.
    vGlow = 1.0 - aColor.a;
    vOwn = aColor.rgb;
    vUv = aUv * aUvTransform.xy + aUvTransform.zw;
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
}
)";

const char* kMeshFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform float uOpaque;
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
in vec3 vLight;
in float vGlow;
in vec3 vOwn;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    vec3 opaque = vGlow > 0.001 ? vOwn : vColor.rgb * texel.rgb;
    vec4 c = uOpaque > 0.5 ? vec4(opaque, 1.0) : vec4(vColor.rgb * vColor.a, vColor.a) * texel;
    c.rgb *= uOpaque > 0.5 ? mix(vLight, vec3(1.2), vGlow) : vLight;
    float fog = uFog.z * clamp((distance(vWorld, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
    c.rgb = mix(c.rgb, uFogColor * c.a, fog);
    fragColor = c;
}
)";

// Sprites, particles and ribbons: world-space vertices made on the CPU.
const char* kEffectVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kEffectFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
uniform int uShape;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() {
    float shape = 1.0;
    if (uShape == 1) shape = 1.0 - smoothstep(0.45, 1.0, length(vUv * 2.0 - 1.0)); // a soft dot
    else if (uShape == 2) shape = 1.0 - smoothstep(0.35, 1.0, abs(vUv.y * 2.0 - 1.0)); // soft ribbon edges
    vec4 c = vec4(vColor.rgb * vColor.a, vColor.a) * texture(uTexture, vUv) * shape;
    float fog = uFog.z * clamp((distance(vWorld, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
    c.rgb = mix(c.rgb, uFogColor * c.a, fog);
    fragColor = c;
}
)";

// The sky behind a fogged scene: one triangle over the whole screen at the far
// plane, shading each pixel by how high its view ray points: the fog colour at
// and below the horizon (where fogged things melt into it), rising to the
// camera's background colour overhead.
const char* kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 300 es
precision highp float;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uHorizon;
uniform vec3 uZenith;
in vec2 vNdc;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float h = smoothstep(0.0, 0.5, dir.y);
    fragColor = vec4(mix(uHorizon, uZenith, sqrt(h)), 1.0);
}
)";

const char* kGuiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aCoverage;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out float vCoverage;
void main() {
    vUv = aUv;
    vColor = aColor;
    vCoverage = aCoverage;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kGuiFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
in float vCoverage;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = vCoverage > 0.5 ? vColor * t.r : vColor * t;
}
)";

// ---- vertex layouts -----------------------------------------------------------

struct Instance {
    float model[16];
    float tint[4];
    float uvTransform[4]; // scale xy, offset zw
};
static_assert(sizeof(Instance) == 96);
static_assert(sizeof(MeshVertex) == 36 && offsetof(MeshVertex, color) == 32);

struct EffectVertex {
    float x, y, z, u, v;
    float r, g, b, a;
};

struct GuiVertex {
    float x, y, u, v;
    float r, g, b, a; // premultiplied
    float coverage;
};

enum Shape { kTextured = 0, kDot = 1, kRibbon = 2 };

constexpr uint64_t kSweepEvery = 300;  // frames between looks for unused GPU objects
constexpr uint64_t kKeepUnused = 600;  // frames an unused mesh or texture stays on the GPU

void* byteOffset(size_t bytes) { return reinterpret_cast<void*>(bytes); }

struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
            r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        for (glm::vec4& p : planes) {
            const float len = glm::length(glm::vec3(p));
            if (len > 0.0f) p /= len;
        }
    }
    bool sees(const glm::vec3& c, float r) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

Color premultiplied(const Color& c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

} // namespace

struct GlRenderer::Impl {
    // ---- GL objects -------------------------------------------------------------
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        uint64_t lastUsed = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        std::string name;
        int width = 0, height = 0;
        const void* data = nullptr; // font atlases: the coverage uploaded
        uint64_t content = 0;       // textures: the Texture::contentId uploaded
        uint64_t lastUsed = 0;
    };

    bool created = false;
    bool failed = false; // shaders refused: background only
    GlProgram meshProgram, effectProgram, guiProgram, skyProgram;
    GLuint instanceBuffer = 0, effectVao = 0, effectBuffer = 0, guiVao = 0, guiBuffer = 0, skyVao = 0;
    GLuint white = 0, repeatSampler = 0, clampSampler = 0;
    size_t instanceCapacity = 0, effectCapacity = 0, guiCapacity = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<const void*, GpuTexture> textures; // Texture* and FontAtlas*
    uint64_t frame = 0;
    RenderStats stats;

    // Uniform locations.
    struct {
        GLint viewProjection, toLight, lightColor, ambient, lit, texture, cameraPosition, fogColor, fog, opaque;
    } mu{};
    struct {
        GLint viewProjection, texture, shape, cameraPosition, fogColor, fog;
    } eu{};
    struct {
        GLint screenSize, texture;
    } gu{};
    struct {
        GLint inverseViewProjection, cameraPosition, horizon, zenith;
    } su{};

    // ---- per-frame lists (kept to reuse their memory) --------------------------
    struct MeshItem {
        const GpuMesh* gpu;
        uint64_t meshId;
        SubMesh sub;
        uint32_t subIndex;
        GLuint texture;
        bool lit, mirrored;
        int order;
        float depth; // ahead of the camera, for sorting
        Instance data;
    };
    struct SpriteItem {
        GLuint texture;
        glm::vec3 corners[4]; // lower-left, lower-right, upper-right, upper-left
        Rect uv;
        Color color;
    };
    struct Sorted {
        int order;
        float depth;
        uint32_t seq;
        bool sprite;
        uint32_t index;
    };
    struct Draw {
        enum Kind { meshes, effects } kind;
        bool blended = false, lit = false, mirrored = false;
        const GpuMesh* gpu = nullptr;
        GLuint texture = 0;
        uint32_t firstIndex = 0, indexCount = 0;
        uint32_t firstInstance = 0, instanceCount = 0;
        uint32_t firstVertex = 0, vertexCount = 0;
        int shape = kTextured;
    };
    std::vector<MeshItem> opaque, transparent;
    std::vector<SpriteItem> sprites;
    std::vector<Sorted> order;
    std::vector<uint32_t> opaqueOrder, transparentRun;
    std::vector<Draw> draws;
    std::vector<Instance> instances;
    std::vector<EffectVertex> effectVertices;
    std::vector<GuiVertex> guiVertices;
    std::vector<TrailRibbon::StripVertex> strip;
    GuiDrawList gui;
    std::unordered_map<std::string_view, const Mesh*> meshByName;
    std::unordered_map<std::string_view, GLuint> textureByName;
    const ComponentType* meshRendererType = nullptr;
    const ComponentType* spriteRendererType = nullptr;

    // ---- lifetime ---------------------------------------------------------------
    bool ensureCreated();
    void releaseAll();
    void forgetAll();

    // ---- resources ----------------------------------------------------------------
    const GpuMesh& meshOnGpu(const Mesh& mesh);
    GLuint textureOnGpu(const Texture* texture);
    GLuint atlasOnGpu(const FontAtlas* atlas);
    GLuint namedTexture(World& world, const std::string& name);
    void sweep();
    static void upload(GLuint buffer, size_t* capacity, const void* data, size_t bytes);

    // ---- drawing -----------------------------------------------------------------
    void draw3D(World& world, const Camera& camera, int width, int height);
    void collect(World& world, Object& object, const glm::mat4& view, const Frustum& frustum, const Camera& camera,
                 const glm::vec3& eye, bool hasLight);
    void addMesh(World& world, MeshRenderer& r, const glm::mat4& view, const Frustum& frustum, const Camera& camera,
                 const glm::vec3& eye, bool hasLight);
    void addSprite(SpriteRenderer& s, const glm::mat4& view, const Frustum& frustum);
    void buildMeshDraws(const std::vector<MeshItem>& items, const std::vector<uint32_t>& sequence, bool blended);
    void buildEffects(World& world, const Camera& camera);
    void execute(const glm::mat4& viewProjection, const glm::vec3& eye, const DirectionalLight* light);
    void draw2D(World& world, int width, int height);
    void drawSky(const Camera& camera, const DirectionalLight& light, int width, int height);
};

// ---- lifetime -----------------------------------------------------------------------

bool GlRenderer::Impl::ensureCreated() {
    if (created) return !failed;
    created = true;
    std::string error;
    if (!meshProgram.build("mesh", kMeshVertex, kMeshFragment, &error) ||
        !effectProgram.build("effect", kEffectVertex, kEffectFragment, &error) ||
        !guiProgram.build("gui", kGuiVertex, kGuiFragment, &error) ||
        !skyProgram.build("sky", kSkyVertex, kSkyFragment, &error)) {
        Log::error("render", "the GPU refused the renderer's shaders (" + error + "); drawing the background only");
        failed = true;
        return false;
    }
    failed = false;
    const GLuint mp = meshProgram.id(), ep = effectProgram.id(), gp = guiProgram.id();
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
    glSamplerParameteri(repeatSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(repeatSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(repeatSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(repeatSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glGenSamplers(1, &clampSampler);
    glSamplerParameteri(clampSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(clampSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(clampSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(clampSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    meshRendererType = ComponentRegistry::instance().find(std::type_index(typeid(MeshRenderer)));
    spriteRendererType = ComponentRegistry::instance().find(std::type_index(typeid(SpriteRenderer)));
    return true;
}

void GlRenderer::Impl::releaseAll() {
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
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex), byteOffset(offsetof(MeshVertex, color)));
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
        g.name = t->name();
        g.width = w;
        g.height = h;
        g.content = t->contentId();
        if (!g.id) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        const uint8_t texel[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
        return g.id;
    }
    std::vector<uint8_t> pm(t->pixels());
    for (size_t i = 0; i < pm.size(); i += 4) {
        const unsigned a = pm[i + 3];
        if (a == 255) continue;
        for (size_t k = 0; k < 3; ++k) pm[i + k] = uint8_t((pm[i + k] * a + 127) / 255);
    }
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pm.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    g.name = t->name();
    g.width = w;
    g.height = h;
    g.content = t->contentId();
    pm = {};
    t->uploaded(); // the GPU copy stands for the pixels now, where the texture can be remade
    return g.id;
}

GLuint GlRenderer::Impl::atlasOnGpu(const FontAtlas* a) {
    GpuTexture& g = textures[a];
    g.lastUsed = frame;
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
        if (it->second.lastUsed + kKeepUnused < frame) {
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
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(*capacity), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
}

// ---- the 3D view ------------------------------------------------------------------------

void GlRenderer::Impl::addMesh(World& world, MeshRenderer& r, const glm::mat4& view, const Frustum& frustum,
                               const Camera& camera, const glm::vec3& eye, bool hasLight) {
    auto found = meshByName.find(r.mesh);
    const Mesh* mesh;
    if (found != meshByName.end()) {
        mesh = found->second;
    } else {
        mesh = MeshLibrary::of(world).find(r.mesh);
        meshByName.emplace(r.mesh, mesh);
    }
    if (!mesh || mesh->indices().empty()) return;
    const glm::mat4 model = r.transform().localToWorldMatrix();
    const glm::mat3 m(model);
    const float scale = std::sqrt(std::max({glm::dot(m[0], m[0]), glm::dot(m[1], m[1]), glm::dot(m[2], m[2])}));
    const glm::vec3 centre = glm::vec3(model * glm::vec4(mesh->boundsCenter(), 1.0f));
    const float radius = mesh->boundingRadius() * scale;
    if (!std::isfinite(centre.x + centre.y + centre.z + radius)) return;
    // A layer's own cull distance drops whole objects by where they stand (small
    // props far off); the far clip keeps anything of which a part is in reach, so
    // long ground planes and road pieces whose centre lies beyond it still draw.
    const float reach = camera.cullDistance(r.object().layer());
    const float slack = reach >= camera.farClip ? radius : 0.0f;
    if (glm::distance(centre, eye) - slack > reach || !frustum.sees(centre, radius)) {
        ++stats.culled;
        return;
    }
    const bool mirrored = glm::determinant(m) < 0.0f;
    const float depth = (view * glm::vec4(centre, 1.0f)).z;
    const GpuMesh& gpu = meshOnGpu(*mesh);
    const int count = r.materialCount();
    for (uint32_t i = 0; i < mesh->subMeshes().size(); ++i) {
        const SubMesh& sub = mesh->subMeshes()[i];
        if (sub.indexCount == 0) continue;
        // A sub-mesh past the last material uses the last one; a renderer
        // without materials draws in the default one. (Read only: drawing
        // never adds material slots.)
        const Material& mat = std::as_const(r).sharedMaterial(count == 0 ? 0 : std::min(int(i), count - 1));
        const bool blended = mat.shader == ShaderKind::transparent;
        if (blended && !(mat.color.a > 0.0f)) continue;
        MeshItem item{&gpu, mesh->id(), sub, i, namedTexture(world, mat.texture),
                      hasLight && mat.shader != ShaderKind::unlit, mirrored, r.order, depth, {}};
        std::memcpy(item.data.model, glm::value_ptr(model), sizeof(item.data.model));
        const float tint[4] = {mat.color.r, mat.color.g, mat.color.b, mat.color.a};
        std::memcpy(item.data.tint, tint, sizeof(tint));
        const float uvt[4] = {mat.mainTextureScale.x, mat.mainTextureScale.y, mat.mainTextureOffset.x,
                              mat.mainTextureOffset.y};
        std::memcpy(item.data.uvTransform, uvt, sizeof(uvt));
        (blended ? transparent : opaque).push_back(item);
        if (blended) order.push_back({r.order, depth, uint32_t(order.size()), false, uint32_t(transparent.size() - 1)});
    }
}

void GlRenderer::Impl::addSprite(SpriteRenderer& s, const glm::mat4& view, const Frustum& frustum) {
    const Rect rect = s.localRect();
    if (rect.empty()) return;
    const glm::mat4 model = s.transform().localToWorldMatrix();
    SpriteItem item{textureOnGpu(s.spriteData()),
                    {glm::vec3(model * glm::vec4(rect.x, rect.y, 0, 1)), glm::vec3(model * glm::vec4(rect.xMax(), rect.y, 0, 1)),
                     glm::vec3(model * glm::vec4(rect.xMax(), rect.yMax(), 0, 1)),
                     glm::vec3(model * glm::vec4(rect.x, rect.yMax(), 0, 1))},
                    s.uv(),
                    s.color};
    const glm::vec3 centre = (item.corners[0] + item.corners[2]) * 0.5f;
    const float radius = glm::distance(item.corners[0], item.corners[2]) * 0.5f;
    if (!frustum.sees(centre, radius)) return;
    sprites.push_back(item);
    order.push_back({s.order, (view * glm::vec4(centre, 1.0f)).z, uint32_t(order.size()), true,
                     uint32_t(sprites.size() - 1)});
}

void GlRenderer::Impl::collect(World& world, Object& o, const glm::mat4& view, const Frustum& frustum,
                               const Camera& camera, const glm::vec3& eye, bool hasLight) {
    if (!o.activeInScene()) return;
    for (const auto& c : o.components()) {
        const ComponentType* type = &c->type();
        if (type == meshRendererType) {
            auto* r = static_cast<MeshRenderer*>(c.get());
            if (r->visible()) addMesh(world, *r, view, frustum, camera, eye, hasLight);
        } else if (type == spriteRendererType) {
            auto* s = static_cast<SpriteRenderer*>(c.get());
            if (s->visible()) addSprite(*s, view, frustum);
        }
    }
    for (Object* child : o.children()) collect(world, *child, view, frustum, camera, eye, hasLight);
}

// Consecutive items (in `sequence`) of the same mesh, sub-mesh, texture and
// shading become one instanced draw.
void GlRenderer::Impl::buildMeshDraws(const std::vector<MeshItem>& items, const std::vector<uint32_t>& sequence,
                                      bool blended) {
    for (size_t k = 0; k < sequence.size();) {
        const MeshItem& first = items[sequence[k]];
        Draw d;
        d.kind = Draw::meshes;
        d.blended = blended;
        d.lit = first.lit;
        d.mirrored = first.mirrored;
        d.gpu = first.gpu;
        d.texture = first.texture;
        d.firstIndex = first.sub.firstIndex;
        d.indexCount = first.sub.indexCount;
        d.firstInstance = uint32_t(instances.size());
        size_t end = k;
        while (end < sequence.size()) {
            const MeshItem& it = items[sequence[end]];
            if (it.meshId != first.meshId || it.subIndex != first.subIndex || it.texture != first.texture ||
                it.lit != first.lit || it.mirrored != first.mirrored)
                break;
            instances.push_back(it.data);
            ++end;
        }
        d.instanceCount = uint32_t(end - k);
        draws.push_back(d);
        k = end;
    }
}

void GlRenderer::Impl::buildEffects(World& world, const Camera& camera) {
    const glm::quat q = camera.transform().rotation();
    const glm::vec3 right = q * glm::vec3(1, 0, 0), up = q * glm::vec3(0, 1, 0), eye = camera.transform().position();
    auto vertex = [&](const glm::vec3& p, float u, float v, const Color& c) {
        effectVertices.push_back({p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a});
    };
    const uint32_t dotsStart = uint32_t(effectVertices.size());
    for (const ParticleBurst* burst : ParticleBurst::allLive(world)) {
        if (!burst->object().activeInScene()) continue;
        for (const ParticleBurst::Particle& p : burst->particles()) {
            const float half = burst->sizeOf(p) * 0.5f;
            const Color c = burst->colorOf(p);
            if (!(half > 0.0f) || !(c.a > 0.0f)) continue;
            const glm::vec3 a = p.position - right * half - up * half, b = p.position + right * half - up * half,
                            cc = p.position + right * half + up * half, d = p.position - right * half + up * half;
            vertex(a, 0, 0, c);
            vertex(b, 1, 0, c);
            vertex(cc, 1, 1, c);
            vertex(a, 0, 0, c);
            vertex(cc, 1, 1, c);
            vertex(d, 0, 1, c);
        }
    }
    const uint32_t dotsEnd = uint32_t(effectVertices.size());
    for (const TrailRibbon* ribbon : TrailRibbon::allLive(world)) {
        if (!ribbon->object().activeInScene()) continue;
        strip.clear();
        ribbon->buildStrip(eye, strip);
        for (size_t i = 0; i + 3 < strip.size(); i += 2) {
            const auto &a0 = strip[i], &a1 = strip[i + 1], &b0 = strip[i + 2], &b1 = strip[i + 3];
            vertex(a0.position, a0.along, 0, a0.color);
            vertex(a1.position, a1.along, 1, a1.color);
            vertex(b1.position, b1.along, 1, b1.color);
            vertex(a0.position, a0.along, 0, a0.color);
            vertex(b1.position, b1.along, 1, b1.color);
            vertex(b0.position, b0.along, 0, b0.color);
        }
    }
    const uint32_t ribbonsEnd = uint32_t(effectVertices.size());
    if (dotsEnd > dotsStart) {
        Draw d;
        d.kind = Draw::effects;
        d.texture = white;
        d.shape = kDot;
        d.firstVertex = dotsStart;
        d.vertexCount = dotsEnd - dotsStart;
        draws.push_back(d);
    }
    if (ribbonsEnd > dotsEnd) {
        Draw d;
        d.kind = Draw::effects;
        d.texture = white;
        d.shape = kRibbon;
        d.firstVertex = dotsEnd;
        d.vertexCount = ribbonsEnd - dotsEnd;
        draws.push_back(d);
    }
}

void GlRenderer::Impl::draw3D(World& world, const Camera& camera, int width, int height) {
    const float aspect = float(width) / float(height);
    const glm::mat4 view = camera.viewMatrix();
    const glm::mat4 viewProjection = camera.projectionMatrix(aspect) * view;
    const Frustum frustum(viewProjection);
    const glm::vec3 eye = camera.transform().position();
    const DirectionalLight* light = DirectionalLight::main(world);

    opaque.clear();
    transparent.clear();
    sprites.clear();
    order.clear();
    draws.clear();
    instances.clear();
    effectVertices.clear();
    meshByName.clear();
    textureByName.clear();
    for (Object* root : world.roots()) collect(world, *root, view, frustum, camera, eye, light != nullptr);

    // Opaque: grouped by shading, then texture, then mesh, so each group is one draw.
    opaqueOrder.resize(opaque.size());
    for (uint32_t i = 0; i < opaqueOrder.size(); ++i) opaqueOrder[i] = i;
    std::sort(opaqueOrder.begin(), opaqueOrder.end(), [&](uint32_t a, uint32_t b) {
        const MeshItem &x = opaque[a], &y = opaque[b];
        if (x.lit != y.lit) return x.lit < y.lit;
        if (x.mirrored != y.mirrored) return x.mirrored < y.mirrored;
        if (x.texture != y.texture) return x.texture < y.texture;
        if (x.meshId != y.meshId) return x.meshId < y.meshId;
        if (x.subIndex != y.subIndex) return x.subIndex < y.subIndex;
        return a < b;
    });
    buildMeshDraws(opaque, opaqueOrder, false);

    // Transparent meshes and sprites: by order, then far to near.
    std::sort(order.begin(), order.end(), [](const Sorted& a, const Sorted& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.seq < b.seq;
    });
    for (size_t k = 0; k < order.size();) {
        if (!order[k].sprite) {
            transparentRun.clear();
            while (k < order.size() && !order[k].sprite) transparentRun.push_back(order[k++].index);
            buildMeshDraws(transparent, transparentRun, true);
            continue;
        }
        // A run of sprites with one texture is one draw.
        const GLuint texture = sprites[order[k].index].texture;
        Draw d;
        d.kind = Draw::effects;
        d.blended = true;
        d.texture = texture;
        d.shape = kTextured;
        d.firstVertex = uint32_t(effectVertices.size());
        while (k < order.size() && order[k].sprite && sprites[order[k].index].texture == texture) {
            const SpriteItem& s = sprites[order[k++].index];
            const float u0 = s.uv.x, u1 = s.uv.x + s.uv.width, v0 = s.uv.y, v1 = s.uv.y + s.uv.height;
            const glm::vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
            for (int idx : {0, 1, 2, 0, 2, 3})
                effectVertices.push_back({s.corners[idx].x, s.corners[idx].y, s.corners[idx].z, uv[idx].x, uv[idx].y,
                                          s.color.r, s.color.g, s.color.b, s.color.a});
        }
        d.vertexCount = uint32_t(effectVertices.size()) - d.firstVertex;
        draws.push_back(d);
    }
    buildEffects(world, camera);

    upload(instanceBuffer, &instanceCapacity, instances.data(), instances.size() * sizeof(Instance));
    upload(effectBuffer, &effectCapacity, effectVertices.data(), effectVertices.size() * sizeof(EffectVertex));
    execute(viewProjection, eye, light);
}

void GlRenderer::Impl::execute(const glm::mat4& viewProjection, const glm::vec3& eye, const DirectionalLight* light) {
    const glm::vec3 fogColor = light ? glm::vec3(light->fogColor.r, light->fogColor.g, light->fogColor.b) : glm::vec3(0);
    glm::vec3 fog(0.0f);
    if (light && light->fog) {
        const float span = light->fogEnd - light->fogStart;
        fog = {light->fogStart, span > 1e-4f ? 1.0f / span : 1e4f, 1.0f};
    }
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glUseProgram(meshProgram.id());
    glUniformMatrix4fv(mu.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    const glm::vec3 toLight = light ? -light->direction() : glm::vec3(0, 1, 0);
    const glm::vec3 sun = light ? glm::vec3(light->color.r, light->color.g, light->color.b) * light->intensity
                                : glm::vec3(0.0f);
    const glm::vec3 ambient = light ? glm::vec3(light->ambientColor.r, light->ambientColor.g, light->ambientColor.b)
                                    : glm::vec3(1.0f);
    glUniform3fv(mu.toLight, 1, glm::value_ptr(toLight));
    glUniform3fv(mu.lightColor, 1, glm::value_ptr(sun));
    glUniform3fv(mu.ambient, 1, glm::value_ptr(ambient));
    glUniform3fv(mu.cameraPosition, 1, glm::value_ptr(eye));
    glUniform3fv(mu.fogColor, 1, glm::value_ptr(fogColor));
    glUniform3fv(mu.fog, 1, glm::value_ptr(fog));
    glUniform1i(mu.texture, 0);
    glUseProgram(effectProgram.id());
    glUniformMatrix4fv(eu.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(eu.cameraPosition, 1, glm::value_ptr(eye));
    glUniform3fv(eu.fogColor, 1, glm::value_ptr(fogColor));
    glUniform3fv(eu.fog, 1, glm::value_ptr(fog));
    glUniform1i(eu.texture, 0);

    int program = -1; // 0 mesh, 1 effect
    int blendState = -1, cullState = -1, frontState = -1;
    float litState = -1.0f;
    auto setBlend = [&](bool on) {
        if (blendState == int(on)) return;
        blendState = int(on);
        if (on) {
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
    };
    auto setCull = [&](bool on) {
        if (cullState == int(on)) return;
        cullState = int(on);
        on ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    };
    GLuint boundTexture = 0;
    for (const Draw& d : draws) {
        setBlend(d.blended || d.kind == Draw::effects);
        if (boundTexture != d.texture) {
            glBindTexture(GL_TEXTURE_2D, d.texture);
            boundTexture = d.texture;
        }
        if (d.kind == Draw::meshes) {
            if (program != 0) {
                glUseProgram(meshProgram.id());
                glBindSampler(0, repeatSampler);
                program = 0;
                litState = -1.0f;
            }
            setCull(true);
            // A mirrored placement turns the winding round.
            if (frontState != int(d.mirrored)) {
                frontState = int(d.mirrored);
                glFrontFace(d.mirrored ? GL_CW : GL_CCW);
            }
            const float lit = d.lit ? 1.0f : 0.0f;
            if (litState != lit) {
                glUniform1f(mu.lit, lit);
                litState = lit;
            }
            glUniform1f(mu.opaque, d.blended ? 0.0f : 1.0f);
            glBindVertexArray(d.gpu->vao);
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            const size_t base = size_t(d.firstInstance) * sizeof(Instance);
            for (GLuint k = 0; k < 4; ++k)
                glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                      byteOffset(base + offsetof(Instance, model) + k * 16));
            glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), byteOffset(base + offsetof(Instance, tint)));
            glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  byteOffset(base + offsetof(Instance, uvTransform)));
            glDrawElementsInstanced(GL_TRIANGLES, GLsizei(d.indexCount), GL_UNSIGNED_INT,
                                    byteOffset(size_t(d.firstIndex) * sizeof(uint32_t)), GLsizei(d.instanceCount));
            ++stats.drawCalls;
            stats.instances += int(d.instanceCount);
            stats.triangles += int(d.indexCount / 3 * d.instanceCount);
        } else {
            if (program != 1) {
                glUseProgram(effectProgram.id());
                glBindVertexArray(effectVao);
                program = 1;
            }
            glBindSampler(0, d.shape == kTextured ? clampSampler : repeatSampler);
            setCull(false);
            glUniform1i(eu.shape, d.shape);
            glDrawArrays(GL_TRIANGLES, GLint(d.firstVertex), GLsizei(d.vertexCount));
            ++stats.drawCalls;
            stats.triangles += int(d.vertexCount / 3);
        }
    }
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// ---- the 2D pass ----------------------------------------------------------------------------

void GlRenderer::Impl::draw2D(World& world, int width, int height) {
    gui.build(world, float(width), float(height));
    guiVertices.clear();
    struct Batch {
        GLuint texture;
        uint32_t first, count;
    };
    std::vector<Batch> batches;
    auto quad = [&](GLuint texture, const Rect& r, const Rect& uv, const Color& color, bool coverage) {
        const Color c = premultiplied(color);
        const float x0 = r.x, y0 = r.y, x1 = r.xMax(), y1 = r.yMax();
        const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
        const float cov = coverage ? 1.0f : 0.0f;
        if (batches.empty() || batches.back().texture != texture)
            batches.push_back({texture, uint32_t(guiVertices.size()), 0});
        const GuiVertex v[4] = {{x0, y0, u0, v0, c.r, c.g, c.b, c.a, cov},
                                {x1, y0, u1, v0, c.r, c.g, c.b, c.a, cov},
                                {x1, y1, u1, v1, c.r, c.g, c.b, c.a, cov},
                                {x0, y1, u0, v1, c.r, c.g, c.b, c.a, cov}};
        for (int i : {0, 1, 2, 0, 2, 3}) guiVertices.push_back(v[i]);
        batches.back().count += 6;
    };
    for (const GuiQuad& q : gui.quads()) {
        if (!(q.color.a > 0.0f) || q.rect.empty()) continue;
        if (q.atlas)
            quad(atlasOnGpu(q.atlas), q.rect, q.uv, q.color, true);
        else
            quad(textureOnGpu(q.texture), q.rect, q.uv, q.color, false);
        ++stats.guiQuads;
    }
    const ScreenFade* fade = ScreenFade::current();
    if (fade && &fade->world() == &world && fade->isActiveAndEnabled() && fade->opacity > 0.0f) {
        const float a = std::min(fade->opacity, 1.0f);
        quad(white, {0, 0, float(width), float(height)}, {0, 0, 1, 1}, {fade->color.r, fade->color.g, fade->color.b, a},
             false);
    }
    if (batches.empty()) return;

    upload(guiBuffer, &guiCapacity, guiVertices.data(), guiVertices.size() * sizeof(GuiVertex));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(guiProgram.id());
    glUniform2f(gu.screenSize, float(width), float(height));
    glUniform1i(gu.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, clampSampler);
    glBindVertexArray(guiVao);
    for (const Batch& b : batches) {
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
        ++stats.drawCalls;
        stats.triangles += int(b.count / 3);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// ---- GlRenderer ---------------------------------------------------------------------------------

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() { impl_->releaseAll(); }

const RenderStats& GlRenderer::lastFrameStats() const { return impl_->stats; }

void GlRenderer::invalidate() { impl_->forgetAll(); }

void GlRenderer::release() { impl_->releaseAll(); }

void GlRenderer::Impl::drawSky(const Camera& camera, const DirectionalLight& light, int width, int height) {
    const float aspect = float(width) / float(height);
    const glm::mat4 inverse = glm::inverse(camera.projectionMatrix(aspect) * camera.viewMatrix());
    const glm::vec3 eye = camera.transform().position();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(skyProgram.id());
    glUniformMatrix4fv(su.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3f(su.cameraPosition, eye.x, eye.y, eye.z);
    glUniform3f(su.horizon, light.fogColor.r, light.fogColor.g, light.fogColor.b);
    const Color& top = camera.backgroundColor;
    glUniform3f(su.zenith, top.r, top.g, top.b);
    glBindVertexArray(skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

bool GlRenderer::render(World& world, int width, int height) {
    Impl& r = *impl_;
    r.stats = {};
    if (width <= 0 || height <= 0) return false;
    const bool ready = r.ensureCreated();
    ++r.frame;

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
        if (light && light->fog && !(light->fogColor == camera->backgroundColor)) r.drawSky(*camera, *light, width, height);
        r.draw3D(world, *camera, width, height);
    }
    r.draw2D(world, width, height);
    if (r.frame % kSweepEvery == 0) r.sweep();
    return true;
}

} // namespace lw
