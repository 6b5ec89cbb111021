#pragma once
// Every mesh a MeshRenderer can name. The built-in set is low-poly art made in
// code (MeshBuilder), built on first use and shared by every World; a World can
// add meshes made in code under their own names, which take precedence.
//
// Conventions of the built-in set (sizes in world units, see docs/renderer.md):
//   - vehicles and props stand on y = 0, centred on x and z, front toward +z;
//   - road and tunnel tiles run from z = 0 to their length, centred on x;
//   - "box", "cylinder", "plane" and "wedge" are unit shapes to scale;
//   - vertex colours multiply the material colour: parts meant to take the
//     material's colour (car bodies, building walls) are white, details
//     (glass, lights, tyres) carry their own colour.
// A name that is neither added nor built in logs one error and draws the
// fallback mesh, a magenta box, so the mistake is seen.
#include "platform/core/WorldService.h"
#include "platform/render/Mesh.h"

#include <glm/glm.hpp>

#include <array>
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

    // The road the built-in tiles make: three lanes side by side.
    static constexpr float laneWidth = 7.0f;
    static constexpr std::array<float, 3> laneCenters{-7.0f, 0.0f, 7.0f};
    static constexpr float roadHalfWidth = 10.5f;     // asphalt edge
    static constexpr float sidewalkHalfWidth = 18.0f; // outer edge of the pavements
    static constexpr float kerbHeight = 0.25f;        // kerbs and pavements
    static constexpr float roadTileLength = 60.0f;    // "road" and "tunnel"
    static constexpr float roadShortTileLength = 10.0f; // "road_short": fills a stretch that 60 does not divide
    static constexpr float laneDashPeriod = 10.0f;    // a 5-unit dash every 10 units, from z = 0

    // Where a vehicle's wheels go, in the vehicle's own space: front-left,
    // front-right, rear-left, rear-right. The "wheel" mesh has radius
    // wheelMeshRadius and its axle along x, so a wheel object at one of these
    // points with uniform scale wheelRadius / wheelMeshRadius fits the body.
    static constexpr float wheelMeshRadius = 0.5f;
    struct CarLayout {
        float wheelRadius = 0.5f;
        std::array<glm::vec3, 4> wheels{};
    };
    // Null for a name that is not a built-in vehicle.
    static const CarLayout* carLayout(std::string_view name);

private:
    std::map<std::string, std::unique_ptr<Mesh>, std::less<>> added_;
    std::set<std::string, std::less<>> reported_;
};

} // namespace lw
