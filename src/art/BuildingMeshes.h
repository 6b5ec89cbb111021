#pragma once
// The town's buildings: "building_shop", "building_block", "building_tower"
// and "building_apartment", windows in rows on all four sides (some lit), so
// they need no turning; walls white to take the material's colour.
#include <array>
#include <string_view>

class BuildingMeshes {
public:
    // The meshes this kind of thing registers with the engine's MeshLibrary
    // (from a static initialiser of its source file).
    static constexpr std::array<std::string_view, 4> names{
        "building_tower", "building_block", "building_shop", "building_apartment"};
};
