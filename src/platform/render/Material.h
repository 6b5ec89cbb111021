#pragma once
// Renderer materials. Renderers whose scene data gives equal materials share
// one material object (which also lets the renderer batch them); a renderer
// that asks for its own material gets a copy on first asking, so a change made
// through it shows on that renderer alone:
//
//   renderer->sharedMaterial().color = red;  // every renderer sharing it
//   renderer->material().color = red;        // this renderer only
#include "platform/core/FieldInfo.h"
#include "platform/math/Color.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace lw {

// opaque: lit, no blending. transparent: lit, alpha-blended, drawn after the
// opaque ones. unlit: the colour times the texture, no lighting.
LW_ENUM(ShaderKind, opaque, transparent, unlit);

struct Material {
    Color color{1, 1, 1, 1};
    std::string texture; // main texture name; empty = colour only
    glm::vec2 mainTextureOffset{0.0f}; // added to uv (the texture repeats)
    glm::vec2 mainTextureScale{1.0f};
    ShaderKind shader = ShaderKind::opaque;

    friend bool operator==(const Material&, const Material&) = default;

    static void declare(StructBuilder<Material>& s);
};

// One material place of a renderer: the shared material until the renderer
// takes its own copy.
class MaterialSlot {
public:
    MaterialSlot();
    explicit MaterialSlot(const Material& m) : material_(intern(m)) {}
    // A copy of an own slot owns a copy of its material: own never means shared.
    MaterialSlot(const MaterialSlot& o);
    MaterialSlot& operator=(const MaterialSlot& o);
    MaterialSlot(MaterialSlot&&) noexcept = default;
    MaterialSlot& operator=(MaterialSlot&&) noexcept = default;

    Material& shared() { return *material_; }
    const Material& get() const { return *material_; }
    // This slot's own copy, made on the first call.
    Material& own();
    bool isOwn() const { return own_; }
    // Puts a (shared) material in the slot.
    void setShared(const Material& m);
    const std::shared_ptr<Material>& pointer() const { return material_; }

    // The one shared material equal to m (made when there is none).
    static std::shared_ptr<Material> intern(const Material& m);

private:
    std::shared_ptr<Material> material_;
    bool own_ = false;
};

// Read and written as the material it holds (Material.cpp), so that this
// header needs no JSON.
template <>
struct FieldTraits<MaterialSlot> {
    static std::string kind();
    static bool load(MaterialSlot& out, const Json& j, FieldContext& ctx);
    static Json save(const MaterialSlot& v, const DumpContext& ctx);
};

} // namespace lw
