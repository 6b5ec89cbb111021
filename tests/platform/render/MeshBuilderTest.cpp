/*
 * Builds small meshes and checks what drawing relies on: counts, bounds, outward faces, unit
 * normals, sub-mesh ranges and ids. One helper gets a triangle's front direction from its winding;
 * the other compares that with a point inside the solid and with the stored normals. The tests set
 * colour, transform or sub-mesh on a builder before adding the shapes these apply to, and call
 * build() last.
 */
#include "platform/render/MeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <functional>

namespace lw {
namespace {

// Twice the area vector of a triangle's front, as drawn (see Mesh.h).
glm::vec3 frontNormal(const Mesh& m, size_t tri) {
    const auto& v = m.vertices();
    const auto& i = m.indices();
    const glm::vec3 a = v[i[tri * 3]].position, b = v[i[tri * 3 + 1]].position, c = v[i[tri * 3 + 2]].position;
    // The operands are swapped from the usual order, so clockwise is the front. With a = (0,0,0),
    // b = (1,0,0) and c = (0,1,0) the result is (0,0,-1): seen from +z this triangle shows its
    // back.
    return glm::cross(c - a, b - a);
}

// Every triangle of a convex solid must face away from its centre, and its
// stored normals must be unit length and agree with the winding the GPU culls by.
void expectClosedConvexOutward(const Mesh& m, glm::vec3 centre) {
    // Without this an empty mesh would pass, as the loop would have nothing to check.
    ASSERT_FALSE(m.indices().empty());
    for (size_t t = 0; t < m.triangleCount(); ++t) {
        const glm::vec3 n = frontNormal(m, t);
        const auto& v = m.vertices();
        const glm::vec3 mid = (v[m.indices()[t * 3]].position + v[m.indices()[t * 3 + 1]].position +
                               v[m.indices()[t * 3 + 2]].position) / 3.0f;
        if (glm::length(n) < 1e-9f) continue; // a cone's point: no area, nothing drawn
        // The dot product is positive when the face looks away from the centre. That proves
        // something only if the solid is convex and the centre lies strictly inside it.
        EXPECT_GT(glm::dot(n, mid - centre), 0.0f) << m.name() << ": triangle " << t << " faces inward";
        for (int k = 0; k < 3; ++k) {
            const glm::vec3 vn = v[m.indices()[t * 3 + size_t(k)]].normal;
            EXPECT_NEAR(glm::length(vn), 1.0f, 1e-4f);
            EXPECT_GT(glm::dot(vn, n), 0.0f) << m.name() << ": normal disagrees with winding, triangle " << t;
        }
    }
}

TEST(MeshBuilder, SolidsHaveTheirCountsBoundsAndOutwardFaces) {
    struct Case {
        const char* what;
        std::function<void(MeshBuilder&)> build;
        size_t vertices, indices;
        // min and max are the expected bounds, but centre is just some point inside. The wedge
        // uses (1, 0.3, 2.6) because the middle of its box, (1, 0.5, 2), lies on the sloping face.
        glm::vec3 min, max, centre;
    };
    // Flat faces do not share corners, since each needs its own normal: a box has 6 x 4 = 24
    // vertices and 6 x 6 = 36 indices. The cone has 6 sides of 4 corners and one cap of 6
    // triangles, because its end of radius 0 gets none. Its six-cornered ring reaches 1 along z
    // but only sin 60° = 0.866 along y.
    const Case cases[] = {
        {"box", [](MeshBuilder& b) { b.box({-1, 0, -2}, {1, 3, 2}); }, 24, 36, {-1, 0, -2}, {1, 3, 2}, {0, 1.5f, 0}},
        {"tapered box", [](MeshBuilder& b) { b.taperedBox({-1, 0, -1}, {1, 1, 1}, {0.5f, 0.25f}); }, 24, 36,
         {-1, 0, -1}, {1, 1, 1}, {0, 0.4f, 0}},
        // 5 faces: 3 quads and 2 triangles.
        {"wedge", [](MeshBuilder& b) { b.wedge({0, 0, 0}, {2, 1, 4}); }, 18, 24, {0, 0, 0}, {2, 1, 4}, {1, 0.3f, 2.6f}},
        // 8 sides of 4 corners, two caps of 8 triangles.
        {"cylinder", [](MeshBuilder& b) { b.cylinder({0, 0, 0}, {0, 2, 0}, 1, 1, 8); }, 8 * 4 + 16 * 3, 8 * 6 + 16 * 3,
         {-1, 0, -1}, {1, 2, 1}, {0, 1, 0}},
        {"cone along x", [](MeshBuilder& b) { b.cylinder({0, 0, 0}, {3, 0, 0}, 1, 0, 6); }, 6 * 4 + 6 * 3,
         6 * 6 + 6 * 3, {0, -0.866f, -1}, {3, 0.866f, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshBuilder b(c.what);
        c.build(b);
        const Mesh m = b.build();
        EXPECT_EQ(m.vertices().size(), c.vertices);
        EXPECT_EQ(m.indices().size(), c.indices);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(m.boundsMin()[k], c.min[k], 1e-3f);
            EXPECT_NEAR(m.boundsMax()[k], c.max[k], 1e-3f);
        }
        expectClosedConvexOutward(m, c.centre);
    }
}

TEST(MeshBuilder, PlacementMovesPartsAndMirroringKeepsFrontsOutside) {
    // The second and third scales mirror one axis, which reverses the winding of every triangle.
    // The builder has to turn it back, or the faces would be culled from outside.
    for (const glm::vec3 scale : {glm::vec3(1, 1, 1), glm::vec3(-1, 1, 1), glm::vec3(2, -1, 1)}) {
        MeshBuilder b("part");
        // The scale is applied first and the move second, so the centre stays at x = 5 even when x
        // is mirrored. The other order would put it at -5.
        b.setTransform(glm::translate(glm::mat4(1.0f), {5, 0, 0}) * glm::scale(glm::mat4(1.0f), scale));
        b.box({-1, -1, -1}, {1, 1, 1});
        const Mesh m = b.build();
        SCOPED_TRACE(testing::Message() << "scale " << scale.x << ", " << scale.y << ", " << scale.z);
        EXPECT_NEAR(m.boundsCenter().x, 5.0f, 1e-4f);
        EXPECT_NEAR(m.boundsSize().x, 2.0f * std::abs(scale.x), 1e-4f);
        expectClosedConvexOutward(m, {5, 0, 0});
    }
}

TEST(MeshBuilder, FacesWithoutAreaAreLeftOut) {
    MeshBuilder b("slivers");
    b.triangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0});             // collinear
    b.quad({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0});     // a point
    b.box({0, 0, 0}, {1, 0, 1});                            // flat: only top and bottom have area
    const Mesh m = b.build();
    // Top and bottom give two triangles each. The collinear triangle, the point and the box's four
    // sides of no height add nothing.
    EXPECT_EQ(m.triangleCount(), 4u);
    // A face without area has no direction to normalise, so one that slipped through would show up
    // here as a normal that is not of unit length.
    for (const MeshVertex& v : m.vertices()) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
}

TEST(MeshBuilder, SubMeshesSplitTheIndicesAndColoursReachTheVertices) {
    MeshBuilder b("two parts");
    b.color({1, 0, 0});
    b.box({0, 0, 0}, {1, 1, 1});
    // The new sub-mesh begins at the index count reached so far, which is the box's 36.
    b.nextSubMesh();
    b.color({0, 0, 1, 0.5f});
    b.quad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    const Mesh m = b.build();
    ASSERT_EQ(m.subMeshes().size(), 2u);
    EXPECT_EQ(m.subMeshes()[0].firstIndex, 0u);
    EXPECT_EQ(m.subMeshes()[0].indexCount, 36u);
    EXPECT_EQ(m.subMeshes()[1].firstIndex, 36u);
    EXPECT_EQ(m.subMeshes()[1].indexCount, 6u);
    EXPECT_EQ(m.vertices().front().color, glm::u8vec4(255, 0, 0, 255));
    // Half alpha is 127.5 of 255 and is rounded up to 128; cutting it off would give 127. front()
    // and back() rely on vertices staying in the order they were added.
    EXPECT_EQ(m.vertices().back().color, glm::u8vec4(0, 0, 255, 128));
}

TEST(Mesh, CopiesGetTheirOwnIdSoCachedBuffersAreNeverMistaken) {
    MeshBuilder b("m");
    b.box({0, 0, 0}, {1, 1, 1});
    const Mesh a = b.build();
    const Mesh copy = a;
    Mesh assigned;
    const uint64_t before = assigned.id();
    assigned = a;
    EXPECT_NE(a.id(), copy.id());
    EXPECT_NE(assigned.id(), a.id());
    // Assignment replaces the contents, so the target may not keep its old id: buffers cached
    // under that id hold the previous geometry.
    EXPECT_NE(assigned.id(), before);
    EXPECT_EQ(copy.vertices().size(), a.vertices().size());
}

} // namespace
} // namespace lw
