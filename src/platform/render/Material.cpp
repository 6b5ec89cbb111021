#include "platform/render/Material.h"

#include "platform/core/FieldTraits.h"

#include <algorithm>
#include <vector>

namespace lw {

namespace {
// Live shared materials. Few distinct ones exist (a few dozen), so a list
// searched by value is enough; dead entries are dropped as they are met.
std::vector<std::weak_ptr<Material>>& pool() {
    static std::vector<std::weak_ptr<Material>> p;
    return p;
}
} // namespace

std::shared_ptr<Material> MaterialSlot::intern(const Material& m) {
    auto& p = pool();
    std::shared_ptr<Material> found;
    p.erase(std::remove_if(p.begin(), p.end(),
                           [&](const std::weak_ptr<Material>& w) {
                               auto s = w.lock();
                               if (!s) return true;
                               if (!found && *s == m) found = std::move(s);
                               return false;
                           }),
            p.end());
    if (found) return found;
    auto made = std::make_shared<Material>(m);
    p.push_back(made);
    return made;
}

MaterialSlot::MaterialSlot() : material_(intern(Material{})) {}

MaterialSlot::MaterialSlot(const MaterialSlot& o)
    : material_(o.own_ ? std::make_shared<Material>(*o.material_) : o.material_), own_(o.own_) {}

MaterialSlot& MaterialSlot::operator=(const MaterialSlot& o) {
    if (this != &o) {
        material_ = o.own_ ? std::make_shared<Material>(*o.material_) : o.material_;
        own_ = o.own_;
    }
    return *this;
}

Material& MaterialSlot::own() {
    if (!own_) {
        // Not pooled: nobody else may pick up this renderer's own material.
        material_ = std::make_shared<Material>(*material_);
        own_ = true;
    }
    return *material_;
}

void MaterialSlot::setShared(const Material& m) {
    material_ = intern(m);
    own_ = false;
}

std::string FieldTraits<MaterialSlot>::kind() { return "material " + FieldTraits<Material>::kind(); }

bool FieldTraits<MaterialSlot>::load(MaterialSlot& out, const Json& j, FieldContext& ctx) {
    Material m;
    if (!FieldTraits<Material>::load(m, j, ctx)) return false;
    out.setShared(m);
    return true;
}

Json FieldTraits<MaterialSlot>::save(const MaterialSlot& v, const DumpContext& ctx) {
    return FieldTraits<Material>::save(v.get(), ctx);
}

void Material::declare(StructBuilder<Material>& s) {
    LW_FIELD(s, color);
    LW_FIELD(s, texture);
    LW_FIELD(s, mainTextureOffset);
    LW_FIELD(s, mainTextureScale);
    LW_FIELD(s, shader);
}

} // namespace lw
