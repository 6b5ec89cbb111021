/*
 * Holds the renderer's GL state and the lists that turn one view of a world into GPU draws.
 * collect walks the object tree and has addMesh and addSprite fill the item lists; draw3D sorts
 * these, turns runs of them into Draw records over the shared instance and vertex arrays, uploads
 * both arrays and has execute issue the draws. The records hold indices into those arrays and
 * pointers into the mesh map, so the arrays must not be cleared, nor a used mesh entry erased,
 * between building and execute. draw3D clears the lists first, so two views cannot be built at the
 * same time.
 */
#pragma once
// The renderer's state and steps, shared by its three sources: GlRenderer.cpp
// (GL objects, resources, the frame), GlRendererScene.cpp (the 3D view) and
// GlRendererGui.cpp (the 2D pass). Only those include it.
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

struct GlRenderer::Impl {
    // ---- vertex layouts ---------------------------------------------------------

    struct Instance {
        // Column-major, as glm stores it: the mesh vertex shader takes it as four columns at
        // locations 4 to 7, with tint at 8 and uvTransform at 9.
        float model[16];
        float tint[4];
        float uvTransform[4]; // scale xy, offset zw
    };
    static_assert(sizeof(Instance) == 96);

    struct EffectVertex {
        float x, y, z, u, v;
        // Straight alpha, not premultiplied: effectFragment multiplies by alpha itself, so a
        // premultiplied colour here would be darkened twice.
        float r, g, b, a;
    };

    struct GuiVertex {
        float x, y, u, v;
        float r, g, b, a; // premultiplied
        // Above 0.5 the GUI shader takes only the texture's red channel, as a mask over the
        // colour; otherwise it multiplies by the whole texel.
        float coverage;
    };

    // These values go to uShape as they are, and effectFragment compares against the literals 1
    // and 2, so both places must change together.
    enum Shape { kTextured = 0, kDot = 1, kRibbon = 2 };

    static constexpr uint64_t kSweepEvery = 300;  // frames between looks for unused GPU objects
    static constexpr size_t kUploadBandBytes = 64 * 1024; // a texture goes to the GPU in bands of rows this large
    static constexpr uint64_t kKeepUnused = 600;  // frames an unused mesh or texture stays on the GPU

    // With a buffer bound, GL reads the pointer argument of its attribute and index calls as a
    // byte offset into that buffer.
    static void* byteOffset(size_t bytes) { return reinterpret_cast<void*>(bytes); }

    // Six planes facing inwards, taken from a world-to-clip matrix. A clip point is inside when -w
    // <= x, y, z <= w, so the sum or difference of the w row and another row is one plane in world
    // space. glm indexes by column first, hence the rows gathered by hand.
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
                // Unit normals make the plane equation a distance in world units, which sees
                // compares with a radius. A zero normal is left alone rather than divided into
                // NaN.
                const float len = glm::length(glm::vec3(p));
                if (len > 0.0f) p /= len;
            }
        }
        // A sphere is dropped only when it lies wholly behind one plane: at distance -1.5 with
        // radius 2 it stays, at -2.5 it goes. Near a corner a sphere outside may still pass, which
        // costs a draw but loses nothing visible.
        bool sees(const glm::vec3& c, float r) const {
            for (const glm::vec4& p : planes)
                if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
            return true;
        }
    };

    static Color premultiplied(const Color& c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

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
        // The texture let its pixels go: this copy stays (no sweep), or the
        // next draw would have to bake it again in the middle of play.
        bool onlyCopy = false;
        uint64_t lastUsed = 0;
    };

    bool created = false;
    bool failed = false; // shaders refused: background only
    GlProgram meshProgram, effectProgram, guiProgram, skyProgram;
    GLuint instanceBuffer = 0, effectVao = 0, effectBuffer = 0, guiVao = 0, guiBuffer = 0, skyVao = 0;
    GLuint white = 0, repeatSampler = 0, clampSampler = 0;
    size_t instanceCapacity = 0, effectCapacity = 0, guiCapacity = 0;
    // An unordered_map keeps its values in place when it rehashes, so the GpuMesh pointers in
    // MeshItem and Draw survive later insertions, though not the erasure of their entry.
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
        // Position in the list before sorting; it settles ties so that equal order and depth keep
        // the order of collection.
        uint32_t seq;
        bool sprite;
        uint32_t index;
    };
    struct Draw {
        // Has no default, so whoever builds a Draw must set it; it decides whether execute reads
        // the index and instance range or the vertex range.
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
    // The keys are views that own no characters, so draw3D empties the map before each walk. A
    // null value records a name that was looked up and not found.
    std::unordered_map<std::string_view, const Mesh*> meshByName;
    std::unordered_map<std::string_view, GLuint> textureByName;
    // collect compares component types with these two by address; while one is null, no component
    // matches it.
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
    void draw2D(World& world, const Rect& area, int width, int height);
    void drawSky(const Camera& camera, const DirectionalLight& light, int width, int height);
};

static_assert(sizeof(MeshVertex) == 36 && offsetof(MeshVertex, color) == 32);

} // namespace lw
