/*
 * Builds the JSON by walking the object tree without changing it. dumpWorld() records the world's
 * own values and visits the roots, while dumpObject() starts from one object; both rely on
 * dumpTree(), which appends to one flat array instead of nesting children. Component fields are
 * written through the accessors listed in each ComponentType.
 */
#include "platform/core/Dump.h"

#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/StaticFields.h"
#include "platform/core/World.h"
#include "platform/math/Euler.h"

namespace lw {

namespace {

// Gives field writers the text for a reference: the same path() that the target's own entry has
// under "path".
class PathContext : public DumpContext {
public:
    std::string pathOf(const Object* o) const override { return o->path(); }
};

nlohmann::json vec(const glm::vec3& v) { return nlohmann::json::array({double(v.x), double(v.y), double(v.z)}); }

void dumpTree(const Object& o, nlohmann::json& out, const PathContext& ctx) {
    nlohmann::json j;
    j["path"] = o.path();
    j["tag"] = o.tag();
    j["layer"] = o.layer();
    j["activeSelf"] = o.activeSelf();
    j["activeInScene"] = o.activeInScene();
    if (o.persistent()) j["persistent"] = true;
    j["position"] = vec(o.transform().position());
    j["rotation"] = vec(eulerFromQuat(o.transform().rotation()));
    j["scale"] = vec(o.transform().lossyScale());
    nlohmann::json comps = nlohmann::json::array();
    for (const auto& c : o.components()) {
        nlohmann::json cj;
        const ComponentType& t = c->type();
        cj["type"] = t.name;
        cj["enabled"] = c->enabled();
        // Made an object up front so that a component without fields shows {} and not null.
        nlohmann::json fields = nlohmann::json::object();
        // Field offsets count from the start of the component's own type, so the base pointer is
        // converted before FieldInfo::save() adds them.
        const void* owner = t.selfConst(c.get());
        for (const FieldInfo& f : t.fields) fields[f.name] = f.save(owner, ctx);
        cj["fields"] = std::move(fields);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    // Appended before the recursion, which puts a parent ahead of its children.
    out.push_back(std::move(j));
    for (const Object* child : o.children()) dumpTree(*child, out, ctx);
}

} // namespace

nlohmann::json dumpObject(const Object& object) {
    nlohmann::json out = nlohmann::json::array();
    dumpTree(object, out, PathContext{});
    return out;
}

nlohmann::json dumpWorld(const World& world) {
    nlohmann::json j;
    j["scene"] = world.sceneName();
    j["frame"] = world.clock().frameCount;
    j["time"] = world.clock().time;
    j["timeScale"] = double(world.timeScale());
    nlohmann::json objects = nlohmann::json::array();
    const PathContext ctx;
    for (const Object* r : world.roots()) dumpTree(*r, objects, ctx);
    j["objects"] = std::move(objects);
    j["statics"] = StaticFields::dump();
    return j;
}

std::string dumpWorldText(const World& world) { return dumpWorld(world).dump(2) + "\n"; }

} // namespace lw
