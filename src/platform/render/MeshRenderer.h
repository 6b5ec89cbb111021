#pragma once
// Draws a named mesh with one material per sub-mesh. The colour tint (tweens,
// Tintable) is the first material's colour, changed on this renderer only.
#include "platform/core/Engine.h"
#include "platform/math/Tintable.h"
#include "platform/render/Material.h"

#include <string>
#include <vector>

namespace lw {

class MeshRenderer : public Component, public Tintable {
public:
    std::string mesh; // mesh name in the mesh library
    std::vector<MaterialSlot> materials;
    int order = 0; // among transparent renderers: higher draws later

    int materialCount() const { return int(materials.size()); }
    // A missing index (scene data gave fewer materials) logs an error and adds
    // default materials up to it.
    // The material as shared with other renderers: changing it changes them all.
    Material& sharedMaterial(int index = 0);
    const Material& sharedMaterial(int index = 0) const;
    // This renderer's own copy (made on the first call): changes show here only.
    Material& material(int index = 0);
    void setMaterials(const std::vector<Material>& list);

    bool visible() const { return isActiveAndEnabled() && !mesh.empty(); }

    Color tint() const override;
    void setTint(const Color& c) override;

    static void declare(TypeBuilder<MeshRenderer>& t);

private:
    void ensureSlot(int index);
};

} // namespace lw
