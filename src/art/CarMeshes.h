#pragma once
// The vehicles: the five player cars ("car_sports", "car_muscle",
// "car_pickup", "car_buggy", "car_super"), the traffic sedan ("car_traffic"),
// the police car ("car_police"), the "bus" and the "wheel" they roll on. They
// stand on y = 0, centred on x and z, front toward +z; bodies are white so
// that they take the material's colour.
#include <glm/glm.hpp>

#include <array>
#include <string_view>

class CarMeshes {
public:
    // The meshes this kind of thing registers with the engine's MeshLibrary
    // (from a static initialiser of its source file).
    static constexpr std::array<std::string_view, 9> names{
        "car_sports", "car_muscle", "car_pickup", "car_buggy", "car_super", "car_traffic", "car_police", "bus", "wheel"};
    // Where a vehicle's wheels go, in the vehicle's own space: front-left,
    // front-right, rear-left, rear-right. The "wheel" mesh has radius
    // wheelMeshRadius and its axle along x, so a wheel object at one of these
    // points with uniform scale wheelRadius / wheelMeshRadius fits the body.
    static constexpr float wheelMeshRadius = 0.5f;
    struct Layout {
        float wheelRadius = 0.5f;
        std::array<glm::vec3, 4> wheels{};
    };
    // Null for a name that is not one of these vehicles.
    static const Layout* layout(std::string_view name);
};
