#pragma once
// A mesh as the renderer uploads it: flat arrays of vertices and triangle
// indices, split into sub-meshes (one material each). Made on the CPU by
// MeshBuilder; no GL here.
//
// Winding: a triangle's front is the side from which its corners run
// counter-clockwise. Our world is left-handed, so the outward normal of a
// front face a, b, c is normalize(cross(c - a, b - a)).
//
// Every mesh gets a process-unique id when it is made (copies get a new one),
// so the renderer can cache its GPU buffers without trusting addresses.
#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace lw {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    glm::u8vec4 color{255, 255, 255, 255}; // multiplies the material colour
};

struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class Mesh {
public:
    Mesh();
    Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices,
         std::vector<SubMesh> subMeshes);
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    Mesh(Mesh&&) noexcept = default;
    Mesh& operator=(Mesh&&) noexcept = default;

    const std::string& name() const { return name_; }
    uint64_t id() const { return id_; }
    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<SubMesh>& subMeshes() const { return subMeshes_; }
    size_t triangleCount() const { return indices_.size() / 3; }

    // Axis-aligned bounds of the vertices in the mesh's own space; all zero
    // for an empty mesh.
    const glm::vec3& boundsMin() const { return min_; }
    const glm::vec3& boundsMax() const { return max_; }
    glm::vec3 boundsCenter() const { return (min_ + max_) * 0.5f; }
    glm::vec3 boundsSize() const { return max_ - min_; }
    // Radius of the sphere around boundsCenter() that holds every vertex.
    float boundingRadius() const { return radius_; }

private:
    void measure();

    std::string name_;
    uint64_t id_ = 0;
    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<SubMesh> subMeshes_;
    glm::vec3 min_{0.0f}, max_{0.0f};
    float radius_ = 0.0f;
};

} // namespace lw
