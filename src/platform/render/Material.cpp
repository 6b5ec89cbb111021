#include "platform/render/Material.h"

#include "platform/core/FieldTraits.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace lw {

namespace {
// A hash consistent with Material's ==: equal floats hash alike (0 and -0
// both hash as 0); a NaN equals nothing, so wherever it hashes it is never
// found and gets a material of its own, as == says.
size_t hashFloat(float f) { return f == 0.0f ? 0 : std::hash<float>{}(f); }

struct MaterialHash {
    size_t operator()(const Material& m) const {
        size_t h = std::hash<std::string>{}(m.texture);
        for (float f : {m.color.r, m.color.g, m.color.b, m.color.a, m.mainTextureOffset.x, m.mainTextureOffset.y,
                        m.mainTextureScale.x, m.mainTextureScale.y})
            h = h * 1000003u ^ hashFloat(f);
        return h * 1000003u ^ size_t(m.shader);
    }
};

// Live shared materials by value. Every renderer of every scene load interns
// its materials, so this is looked up by hash, not searched (a material
// changed through shared() is checked against its key when next met); an entry whose
// material has gone stays until its value is asked for again or the next
// sweep, which runs when the pool has doubled since the last one (so the dead
// never outnumber the live for long, at a constant cost per intern).
struct Pool {
    std::unordered_map<Material, std::weak_ptr<Material>, MaterialHash> live;
    size_t sweepAt = 64;
};

Pool& pool() {
    static Pool p;
    return p;
}
} // namespace

std::shared_ptr<Material> MaterialSlot::intern(const Material& m) {
    Pool& p = pool();
    auto it = p.live.try_emplace(m).first;
    if (auto s = it->second.lock()) {
        if (*s == m) return s;
        // Changed through shared() since it was pooled: it stands under its
        // value now (where no other has that value), and m gets its own, as
        // when the pool was searched by the materials' values.
        const Material now = *s;
        p.live.erase(it);
        p.live.try_emplace(now, s);
        it = p.live.try_emplace(m).first;
    }
    auto made = std::make_shared<Material>(m);
    it->second = made;
    if (p.live.size() >= p.sweepAt) {
        std::erase_if(p.live, [](const auto& e) { return e.second.expired(); });
        p.sweepAt = std::max<size_t>(64, 2 * p.live.size());
    }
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
