#include "platform/render/MeshRenderer.h"

#include "platform/core/FieldTraits.h"

#include <cassert>
#include <string>

namespace lw {

LW_REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::declare(TypeBuilder<MeshRenderer>& t) {
    LW_FIELD(t, mesh);
    LW_FIELD(t, materials);
    LW_FIELD(t, order);
}

// Scene data may give fewer materials than code expects (a body colour on the
// second material): report it once and carry on with plain default materials.
void MeshRenderer::ensureSlot(int index) {
    assert(index >= 0 && "MeshRenderer: negative material index");
    if (index < materialCount()) return;
    Log::error("render", "renderer \"" + object().path() + "\" has no material " + std::to_string(index) + " (it has " +
                             std::to_string(materialCount()) + "); using a default material");
    materials.resize(size_t(index) + 1);
}

Material& MeshRenderer::sharedMaterial(int index) {
    ensureSlot(index);
    return materials[size_t(index)].shared();
}

const Material& MeshRenderer::sharedMaterial(int index) const {
    static const Material plain;
    return index >= 0 && index < materialCount() ? materials[size_t(index)].get() : plain;
}

Material& MeshRenderer::material(int index) {
    ensureSlot(index);
    return materials[size_t(index)].own();
}

void MeshRenderer::setMaterials(const std::vector<Material>& list) {
    materials.clear();
    for (const Material& m : list) materials.emplace_back(m);
}

Color MeshRenderer::tint() const { return materials.empty() ? Color::white() : materials.front().get().color; }

void MeshRenderer::setTint(const Color& c) {
    if (materials.empty()) materials.emplace_back(); // a renderer without data: give it a plain material to tint
    material(0).color = c;
}

} // namespace lw
