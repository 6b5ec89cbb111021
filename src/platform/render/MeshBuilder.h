#pragma once
// Builds meshes on the CPU from flat-shaded parts: every face gets its own
// vertices and its own normal, the low-poly look. Vertices take the current
// colour (which multiplies the material colour when drawn) and the current
// placement, so a part can be built in its own space and moved onto a body.
//
//   MeshBuilder b("crate");
//   b.color({0.8f, 0.6f, 0.3f});
//   b.box({-1, 0, -1}, {1, 2, 1});
//   Mesh crate = b.build();
//
// Faces are given counter-clockwise as seen from their front (see Mesh.h).
// Faces of (nearly) no area are left out, so no normal is ever undefined.
#include "platform/math/Color.h"
#include "platform/render/Mesh.h"

#include <glm/glm.hpp>

#include <array>
#include <string>
#include <vector>

namespace lw {

class MeshBuilder {
public:
    explicit MeshBuilder(std::string name = {});

    // Colour of the vertices added from now on (default white).
    MeshBuilder& color(const Color& c);
    const Color& currentColor() const { return color_; }
    // Placement of what is added from now on (default: none).
    void setTransform(const glm::mat4& m);
    void resetTransform() { setTransform(glm::mat4(1.0f)); }
    const glm::mat4& transform() const { return transform_; }
    // Ends the current sub-mesh: what follows is drawn with the next material.
    void nextSubMesh();

    // One flat triangle, corners counter-clockwise from the front.
    void triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    // One flat quad: a lower-left, b lower-right, c upper-right, d upper-left
    // as seen from its front. uv runs 0..1 across it unless given.
    void quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
    void quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, glm::vec2 uvA,
              glm::vec2 uvB, glm::vec2 uvC, glm::vec2 uvD);
    // A quad whose front is the side `outward` points to, whichever order the
    // corners come in (for parts made in a loop, such as cylinder sides).
    void quadFacing(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                    const glm::vec3& outward);
    void triangleFacing(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& outward);

    // Faces of a hexahedron, for per-face colours.
    enum Face { xMin, xMax, yMin, yMax, zMin, zMax, faceCount };
    using FaceColors = std::array<Color, faceCount>;

    // A closed solid of 8 corners: the bottom ring, then the top ring, each in
    // the order (-x, -z), (+x, -z), (+x, +z), (-x, +z). Tapered bodies,
    // cabins and sloped noses are boxes with moved corners.
    void hexahedron(const std::array<glm::vec3, 8>& corners);
    void hexahedron(const std::array<glm::vec3, 8>& corners, const FaceColors& colors);
    void box(const glm::vec3& min, const glm::vec3& max);
    void box(const glm::vec3& min, const glm::vec3& max, const FaceColors& colors);
    // A box whose top is `topInset` smaller on x and z each side (a roof, a pyramid-ish block).
    void taperedBox(const glm::vec3& min, const glm::vec3& max, glm::vec2 topInset);
    // A ramp over the box min..max: no height at min.z, full height at max.z.
    void wedge(const glm::vec3& min, const glm::vec3& max);
    // A closed prism from `base` to `top` (the axis) with `sides` flat sides;
    // the radius may change along it (a cone when one is 0).
    void cylinder(const glm::vec3& base, const glm::vec3& top, float baseRadius, float topRadius, int sides,
                  bool caps = true);

    size_t vertexCount() const { return vertices_.size(); }
    size_t triangleCount() const { return indices_.size() / 3; }
    Mesh build() const;

private:
    void emit(const std::array<glm::vec3, 4>& p, const std::array<glm::vec2, 4>& uv, int corners);

    std::string name_;
    Color color_{1, 1, 1, 1};
    glm::mat4 transform_{1.0f};
    bool mirrored_ = false;
    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<SubMesh> subMeshes_;
    uint32_t subMeshStart_ = 0;
};

} // namespace lw
