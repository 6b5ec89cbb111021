/*
 * Gives every newly constructed or copied mesh a fresh id, and measures its box and sphere once,
 * when it is made from arrays. A copy takes over the measured bounds, which stay right because no
 * method here edits vertices in place. Moves are defaulted in the header and carry the id along
 * with the contents.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace lw {

namespace {
// The atomic counter keeps ids distinct even when meshes are made on several threads.
uint64_t nextMeshId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
} // namespace

Mesh::Mesh() : id_(nextMeshId()) {}

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices,
           std::vector<SubMesh> subMeshes)
    : name_(std::move(name)), id_(nextMeshId()), vertices_(std::move(vertices)), indices_(std::move(indices)),
      subMeshes_(std::move(subMeshes)) {
    // A mesh made without sub-meshes is one sub-mesh of all its triangles.
    if (subMeshes_.empty() && !indices_.empty()) subMeshes_.push_back({0, uint32_t(indices_.size())});
    measure();
}

Mesh::Mesh(const Mesh& o)
    : name_(o.name_), id_(nextMeshId()), vertices_(o.vertices_), indices_(o.indices_), subMeshes_(o.subMeshes_),
      min_(o.min_), max_(o.max_), radius_(o.radius_) {}

Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    name_ = o.name_;
    id_ = nextMeshId(); // different contents than whatever was cached under the old id
    vertices_ = o.vertices_;
    indices_ = o.indices_;
    subMeshes_ = o.subMeshes_;
    min_ = o.min_;
    max_ = o.max_;
    radius_ = o.radius_;
    return *this;
}

void Mesh::measure() {
    if (vertices_.empty()) return;
    min_ = max_ = vertices_.front().position;
    for (const MeshVertex& v : vertices_) {
        min_ = glm::min(min_, v.position);
        max_ = glm::max(max_, v.position);
    }
    // The centre is known only once the box is complete, hence a second pass. A unit cube has a
    // largest squared distance of 0.75, so its radius is about 0.866.
    const glm::vec3 c = boundsCenter();
    float r2 = 0.0f;
    for (const MeshVertex& v : vertices_) {
        const glm::vec3 d = v.position - c;
        r2 = std::max(r2, glm::dot(d, d));
    }
    radius_ = std::sqrt(r2);
}

} // namespace lw
