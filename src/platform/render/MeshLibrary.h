#pragma once
// Every mesh a MeshRenderer can name. Built-in meshes are made in code
// (MeshBuilder) by whoever registers them (the game registers its art), built
// on first use and shared by every World; the engine itself brings only the
// unit shapes "box", "cylinder", "plane" (unit square on the ground, facing
// up) and "wedge" (unit ramp, high end at +z), to be scaled. A World can add
// meshes made in code under their own names, which take precedence.
// A name that is neither added nor built in logs one error and draws the
// fallback mesh, a magenta box, so the mistake is seen.
#include "platform/core/WorldService.h"
#include "platform/render/Mesh.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

class World;

class MeshLibrary : public WorldService {
public:
    explicit MeshLibrary(World&) {}
    static MeshLibrary& of(const World& world);

    // Null for the empty name; otherwise the mesh or the fallback.
    const Mesh* find(std::string_view name);
    bool has(std::string_view name) const;
    // Built-in and added names, sorted.
    std::vector<std::string> names() const;
    // A mesh made in code, under its own name (replacing one added before).
    void add(Mesh mesh);

    // The shared built-in meshes; null for a name that is not built in.
    static const Mesh* builtIn(std::string_view name);
    static const std::vector<std::string>& builtInNames();
    static const Mesh& fallback();

    // A built-in mesh: `make` builds it (under that name) on first use. Made
    // for static registration (the game's art files each register theirs);
    // a name registered twice keeps the first maker and logs an error.
    using Maker = Mesh (*)();
    struct BuiltIn {
        const char* name;
        Maker make;
    };
    static bool registerBuiltIns(std::initializer_list<BuiltIn> meshes);

private:
    std::map<std::string, std::unique_ptr<Mesh>, std::less<>> added_;
    std::set<std::string, std::less<>> reported_;
};

} // namespace lw
