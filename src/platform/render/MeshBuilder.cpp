/*
 * Turns simple solids into flat arrays of vertices and indices. The shape methods break down into
 * triangles and quads, and these all end in emit(), which applies the placement and colour current
 * at that moment; changing either later leaves earlier faces as they were. Sub-meshes are ranges
 * of the index array, closed by nextSubMesh() and, for the last one, by build().
 */
#include "platform/render/MeshBuilder.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace lw {

namespace {
// Twice the area vector of a face as the renderer sees its front (see Mesh.h).
glm::vec3 areaNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    // For a (0,0,0), b (1,0,0), c (1,0,1) this gives (0,1,0): the front faces up, and the length 1
    // is twice the area.
    return glm::cross(c - a, b - a);
}

// Summing both halves still gives a direction when two corners coincide, as at the tip of a cone,
// where one half adds zero.
glm::vec3 quadNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
    return areaNormal(a, b, c) + areaNormal(a, c, d);
}

uint8_t channel(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Below this (twice the area, in square units) a face is a sliver not worth drawing.
constexpr float kMinArea = 1e-8f;
} // namespace

MeshBuilder::MeshBuilder(std::string name) : name_(std::move(name)) {}

MeshBuilder& MeshBuilder::color(const Color& c) {
    color_ = c;
    return *this;
}

// A negative determinant means the placement mirrors, as a scale of (-1, 1, 1) does; emit() then
// has to reverse the corners.
void MeshBuilder::setTransform(const glm::mat4& m) {
    transform_ = m;
    mirrored_ = glm::determinant(glm::mat3(m)) < 0.0f;
}

// The range is pushed even when it is empty, so later parts keep their place in the material
// order.
void MeshBuilder::nextSubMesh() {
    const uint32_t end = uint32_t(indices_.size());
    subMeshes_.push_back({subMeshStart_, end - subMeshStart_});
    subMeshStart_ = end;
}

void MeshBuilder::emit(const std::array<glm::vec3, 4>& local, const std::array<glm::vec2, 4>& uvIn, int corners) {
    std::array<glm::vec3, 4> p;
    std::array<glm::vec2, 4> uv = uvIn;
    for (int i = 0; i < corners; ++i) p[size_t(i)] = glm::vec3(transform_ * glm::vec4(local[size_t(i)], 1.0f));
    // A mirroring placement turns the corner order round; put it back so the
    // front stays the side it was built as.
    if (mirrored_) {
        std::reverse(p.begin(), p.begin() + corners);
        std::reverse(uv.begin(), uv.begin() + corners);
    }
    // Taken from the placed corners, so the normal is right under uneven scaling too.
    const glm::vec3 n = corners == 4 ? quadNormal(p[0], p[1], p[2], p[3]) : areaNormal(p[0], p[1], p[2]);
    const float len = glm::length(n);
    // Written as a negation so that a NaN length is rejected as well. Nothing has been appended
    // yet, so a skipped face leaves no stray vertices.
    if (!(len > kMinArea)) return;
    const glm::vec3 normal = n / len;
    const glm::u8vec4 rgba(channel(color_.r), channel(color_.g), channel(color_.b), channel(color_.a));
    const uint32_t base = uint32_t(vertices_.size());
    for (int i = 0; i < corners; ++i) vertices_.push_back({p[size_t(i)], normal, uv[size_t(i)], rgba});
    // A quad is split along its first and third corners: with base 8 the indices are 8, 9, 10 and
    // 8, 10, 11.
    for (uint32_t i : {0u, 1u, 2u}) indices_.push_back(base + i);
    if (corners == 4)
        for (uint32_t i : {0u, 2u, 3u}) indices_.push_back(base + i);
}

void MeshBuilder::triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    // The fourth corner and uv only fill the arrays; emit() reads three.
    emit({a, b, c, c}, {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(0, 1)}, 3);
}

void MeshBuilder::quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
    quad(a, b, c, d, {0, 0}, {1, 0}, {1, 1}, {0, 1});
}

void MeshBuilder::quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, glm::vec2 uvA,
                       glm::vec2 uvB, glm::vec2 uvC, glm::vec2 uvD) {
    emit({a, b, c, d}, {uvA, uvB, uvC, uvD}, 4);
}

void MeshBuilder::quadFacing(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                             const glm::vec3& outward) {
    // Swapping b and d turns the face round; their uvs are swapped with them, so each corner keeps
    // the uv it has in the unturned quad. The test uses the corners before placement, so `outward`
    // is in the part's own space.
    if (glm::dot(quadNormal(a, b, c, d), outward) >= 0.0f)
        quad(a, b, c, d);
    else
        quad(a, d, c, b, {0, 0}, {0, 1}, {1, 1}, {1, 0});
}

void MeshBuilder::triangleFacing(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                                 const glm::vec3& outward) {
    if (glm::dot(areaNormal(a, b, c), outward) >= 0.0f)
        triangle(a, b, c);
    else
        triangle(a, c, b);
}

void MeshBuilder::hexahedron(const std::array<glm::vec3, 8>& k) {
    FaceColors same;
    same.fill(color_);
    hexahedron(k, same);
}

void MeshBuilder::hexahedron(const std::array<glm::vec3, 8>& k, const FaceColors& colors) {
    // color() changes the builder's current colour, so it is put back after the six faces.
    const Color keep = color_;
    // Bottom ring 0..3 and top ring 4..7, each (-x,-z), (+x,-z), (+x,+z), (-x,+z).
    color(colors[zMin]).quad(k[0], k[1], k[5], k[4]);
    color(colors[zMax]).quad(k[2], k[3], k[7], k[6]);
    color(colors[xMax]).quad(k[1], k[2], k[6], k[5]);
    color(colors[xMin]).quad(k[3], k[0], k[4], k[7]);
    color(colors[yMax]).quad(k[4], k[5], k[6], k[7]);
    color(colors[yMin]).quad(k[1], k[0], k[3], k[2]);
    color_ = keep;
}

namespace {
// Corners come in the order hexahedron() expects. `lo` must be the smaller on each axis: one
// swapped axis would turn the faces inward. An inset of half the width closes the top, whose face
// emit() then drops.
std::array<glm::vec3, 8> boxCorners(const glm::vec3& lo, const glm::vec3& hi, glm::vec2 topInset = glm::vec2(0.0f)) {
    const float ix = topInset.x, iz = topInset.y;
    return {glm::vec3(lo.x, lo.y, lo.z),           glm::vec3(hi.x, lo.y, lo.z),
            glm::vec3(hi.x, lo.y, hi.z),           glm::vec3(lo.x, lo.y, hi.z),
            glm::vec3(lo.x + ix, hi.y, lo.z + iz), glm::vec3(hi.x - ix, hi.y, lo.z + iz),
            glm::vec3(hi.x - ix, hi.y, hi.z - iz), glm::vec3(lo.x + ix, hi.y, hi.z - iz)};
}
} // namespace

void MeshBuilder::box(const glm::vec3& min, const glm::vec3& max) { hexahedron(boxCorners(min, max)); }

void MeshBuilder::box(const glm::vec3& min, const glm::vec3& max, const FaceColors& colors) {
    hexahedron(boxCorners(min, max), colors);
}

void MeshBuilder::taperedBox(const glm::vec3& min, const glm::vec3& max, glm::vec2 topInset) {
    hexahedron(boxCorners(min, max, topInset));
}

void MeshBuilder::wedge(const glm::vec3& lo, const glm::vec3& hi) {
    const glm::vec3 b0(lo.x, lo.y, lo.z), b1(hi.x, lo.y, lo.z), b2(hi.x, lo.y, hi.z), b3(lo.x, lo.y, hi.z);
    const glm::vec3 t2(hi.x, hi.y, hi.z), t3(lo.x, hi.y, hi.z);
    quad(b0, b1, t2, t3);                  // the slope, facing up and back
    quad(b2, b3, t3, t2);                  // the high end, facing +z
    quad(b1, b0, b3, b2);                  // the underside
    triangleFacing(b0, b3, t3, {-1, 0, 0}); // the sides
    triangleFacing(b1, b2, t2, {1, 0, 0});
}

void MeshBuilder::cylinder(const glm::vec3& base, const glm::vec3& top, float r0, float r1, int sides, bool caps) {
    const glm::vec3 axis = top - base;
    const float length = glm::length(axis);
    // Two sides would also make d0 + d1 below vanish, leaving no outward direction.
    if (!(length > 0.0f) || sides < 3) return;
    const glm::vec3 a = axis / length;
    // Any two directions square to the axis and to each other.
    const glm::vec3 helper = std::abs(a.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    // The helper switches to x for a nearly vertical axis, where a cross product with y would be
    // close to zero. Here u must be normalised, but v is already of unit length.
    const glm::vec3 u = glm::normalize(glm::cross(helper, a));
    const glm::vec3 v = glm::cross(a, u);
    auto ring = [&](float angle) { return std::cos(angle) * u + std::sin(angle) * v; };
    const float step = glm::two_pi<float>() / float(sides);
    for (int i = 0; i < sides; ++i) {
        const glm::vec3 d0 = ring(step * float(i)), d1 = ring(step * float(i + 1));
        const glm::vec3 out = glm::normalize(d0 + d1);
        quadFacing(base + d0 * r0, base + d1 * r0, top + d1 * r1, top + d0 * r1, out);
        // Each cap is a fan of triangles round its centre; a radius of 0 needs none.
        if (caps && r0 > 0.0f) triangleFacing(base, base + d0 * r0, base + d1 * r0, -a);
        if (caps && r1 > 0.0f) triangleFacing(top, top + d0 * r1, top + d1 * r1, a);
    }
}

// Copies the arrays, so the builder can go on afterwards. Two boxes with nextSubMesh() between
// them give the ranges {0, 36} and {36, 36}. An empty last range is dropped, unless it would be
// the only one.
Mesh MeshBuilder::build() const {
    std::vector<SubMesh> subs = subMeshes_;
    const uint32_t end = uint32_t(indices_.size());
    if (end > subMeshStart_ || subs.empty()) subs.push_back({subMeshStart_, end - subMeshStart_});
    return Mesh(name_, vertices_, indices_, std::move(subs));
}

} // namespace lw
