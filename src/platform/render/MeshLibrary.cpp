/*
 * Finds meshes by name in two layers: those added to one library, then the built-in ones shared by
 * the whole process. Registration stores only maker functions; a mesh is built when builtIn() is
 * first asked for it and is never removed, so its pointer stays good until the program's statics
 * are destroyed. Names found in neither layer end at the fallback mesh.
 */
#include "platform/render/MeshLibrary.h"

#include "platform/core/Log.h"
#include "platform/core/SharedSort.h"
#include "platform/core/World.h"
#include "platform/render/MeshBuilder.h"

#include <algorithm>

namespace lw {

LW_REGISTER_SERVICE(MeshLibrary);

MeshLibrary& MeshLibrary::of(const World& world) { return world.service<MeshLibrary>(); }

namespace {

// ---- the unit shapes every game may scale --------------------------------------------------------------

Mesh makeBox() {
    MeshBuilder b("box");
    b.box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    return b.build();
}

Mesh makeCylinder() {
    MeshBuilder b("cylinder");
    b.cylinder({0, -0.5f, 0}, {0, 0.5f, 0}, 0.5f, 0.5f, 16);
    return b.build();
}

Mesh makePlane() {
    MeshBuilder b("plane");
    b.quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f});
    return b.build();
}

Mesh makeWedge() {
    MeshBuilder b("wedge");
    // Stands on y = 0, unlike the centred box and cylinder, so scaling its height leaves the foot
    // in place.
    b.wedge({-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f});
    return b.build();
}

Mesh makeFallback() {
    MeshBuilder b("fallback");
    b.color(Color{1.0f, 0.0f, 1.0f});
    b.box({-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f});
    return b.build();
}

// The makers by name. A function-local static, so registrations from static
// initialisers of any file find it ready.
struct Registry {
    // The engine's shapes are in the map from its construction, so a later registration of "box"
    // loses to them.
    std::map<std::string, MeshLibrary::Maker, std::less<>> makers{
        {"box", makeBox}, {"cylinder", makeCylinder}, {"plane", makePlane}, {"wedge", makeWedge}};
    std::vector<std::string> names; // sorted; rebuilt when a registration adds one
    bool namesStale = true;
};

Registry& registry() {
    static Registry r;
    return r;
}

MeshLibrary::Maker makerOf(std::string_view name) {
    const Registry& r = registry();
    auto it = r.makers.find(name);
    return it == r.makers.end() ? nullptr : it->second;
}

} // namespace

// The result is constantly true, which lets a static variable's initialiser make the call.
bool MeshLibrary::registerBuiltIns(std::initializer_list<BuiltIn> meshes) {
    Registry& r = registry();
    for (const BuiltIn& m : meshes) {
        if (!r.makers.emplace(m.name, m.make).second)
            Log::error("render", "built-in mesh \"" + std::string(m.name) + "\" is registered twice; the first one stays");
        r.namesStale = true;
    }
    return true;
}

const Mesh* MeshLibrary::builtIn(std::string_view name) {
    // Built once, on first use, and kept for the whole run: every World shares them.
    static std::map<std::string, std::unique_ptr<Mesh>, std::less<>> built;
    if (auto it = built.find(name); it != built.end()) return it->second.get();
    const Maker make = makerOf(name);
    // A miss is not remembered, so a name registered later is still found.
    if (!make) return nullptr;
    auto mesh = std::make_unique<Mesh>(make());
    const Mesh* out = mesh.get();
    built.emplace(std::string(name), std::move(mesh));
    return out;
}

// Returns the shared list itself: a call after a new registration refills it and invalidates
// iterators into it.
const std::vector<std::string>& MeshLibrary::builtInNames() {
    Registry& r = registry();
    if (r.namesStale) {
        r.names.clear();
        for (const auto& [name, make] : r.makers) r.names.push_back(name); // the map keeps them sorted
        r.namesStale = false;
    }
    return r.names;
}

const Mesh& MeshLibrary::fallback() {
    static const Mesh mesh = makeFallback();
    return mesh;
}

const Mesh* MeshLibrary::find(std::string_view name) {
    if (name.empty()) return nullptr;
    if (auto it = added_.find(name); it != added_.end()) return it->second.get();
    if (const Mesh* m = builtIn(name)) return m;
    // insert() succeeds only the first time, which limits the error to one per name and library.
    if (reported_.insert(std::string(name)).second)
        Log::error("render", "no mesh named \"" + std::string(name) + "\"; showing the fallback mesh");
    return &fallback();
}

// Asks for the maker, not the mesh, so checking a name neither builds nor logs.
bool MeshLibrary::has(std::string_view name) const {
    return !name.empty() && (added_.count(name) > 0 || makerOf(name) != nullptr);
}

std::vector<std::string> MeshLibrary::names() const {
    std::vector<std::string> out = builtInNames();
    // An added mesh that hides a built-in one is already listed. Adding "box" and "crate" to the
    // four engine shapes gives five names.
    for (const auto& [name, mesh] : added_)
        if (!makerOf(name)) out.push_back(name);
    sharedSort(out.begin(), out.end());
    return out;
}

// The name is copied out before the mesh is moved from. Replacing a mesh destroys the old one, so
// pointers find() gave for it must not be used again.
void MeshLibrary::add(Mesh mesh) {
    std::string name = mesh.name();
    added_.insert_or_assign(std::move(name), std::make_unique<Mesh>(std::move(mesh)));
}

} // namespace lw
