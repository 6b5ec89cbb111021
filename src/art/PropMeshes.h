#pragma once
// What stands on and beside the road: the "ramp", "boost_pad", the road
// blocks "board" and "barrier", the "gate_start" and "gate_finish" arches,
// "lamp_post", "tree", "bush", "rock", and the desert's "cactus" and "mesa".
#include <array>
#include <string_view>

class PropMeshes {
public:
    // The meshes this kind of thing registers with the engine's MeshLibrary
    // (from a static initialiser of its source file).
    static constexpr std::array<std::string_view, 12> names{
        "ramp", "mesa", "cactus", "bush", "rock", "board", "barrier", "gate_start", "gate_finish", "boost_pad", "lamp_post", "tree"};
};
