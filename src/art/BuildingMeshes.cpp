#include "art/BuildingMeshes.h"

#include "art/ArtKit.h"
#include "platform/render/MeshLibrary.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace art {
namespace {

using lw::Color;
using lw::Mesh;
using lw::MeshBuilder;

struct BuildingSpec {
    const char* name;
    float width, depth;          // x, z
    float groundFloor;           // height of the ground floor
    int floors;                  // above it
    float floorHeight;
    float window, pier;          // window width and the wall between windows
    uint32_t seed;
};

// Walls in the material colour with rows of windows on all four sides (some
// lit), a darker ground floor with wide shop windows, and a roof.
void buildingBlock(MeshBuilder& b, const BuildingSpec& s, glm::vec3 center = glm::vec3(0.0f)) {
    const float hx = s.width * 0.5f, hz = s.depth * 0.5f;
    // Ground floor: base band, a wide window band, a band above it.
    const std::vector<float> groundRows{0.5f, s.groundFloor - 1.3f, 0.8f};
    sides(b, center, hx, hz, 0.0f, groundRows,
          [&](float w) { return windowColumns(w, 3.2f, 1.2f, 0.8f); },
          [&](int, int r, int c) { return r == 1 && c % 2 == 1 ? kGlass : (r == 0 ? kTrim : kBodyShade); });
    // Upper floors: sill, window, lintel.
    std::vector<float> rows;
    for (int f = 0; f < s.floors; ++f) {
        rows.push_back(s.floorHeight * 0.32f);
        rows.push_back(s.floorHeight * 0.5f);
        rows.push_back(s.floorHeight * 0.18f);
    }
    sides(b, center, hx, hz, s.groundFloor, rows, [&](float w) { return windowColumns(w, s.window, s.pier, 0.9f); },
          [&](int side, int r, int c) {
              if (r % 3 != 1 || c % 2 == 0) return kBody;
              const float h = hash01(s.seed * 7919u + uint32_t(side * 131 + r * 17 + c));
              return h < 0.22f ? kWindowLit : kGlass;
          });
    const float top = s.groundFloor + float(s.floors) * s.floorHeight;
    // A parapet: a slightly wider, darker rim around the roof, and the roof.
    b.color(kBodyShade);
    b.box({center.x - hx - 0.15f, top, center.z - hz - 0.15f}, {center.x + hx + 0.15f, top + 0.5f, center.z + hz + 0.15f});
    b.color({0.55f, 0.56f, 0.6f});
    b.box({center.x - hx + 0.3f, top + 0.5f, center.z - hz + 0.3f}, {center.x + hx - 0.3f, top + 0.55f, center.z + hz - 0.3f});
}

float buildingTop(const BuildingSpec& s) { return s.groundFloor + float(s.floors) * s.floorHeight + 0.55f; }

Mesh makeTower() {
    const BuildingSpec s{"building_tower", 10, 10, 4.5f, 10, 3.2f, 1.3f, 0.8f, 11};
    MeshBuilder b(s.name);
    buildingBlock(b, s);
    const float top = buildingTop(s);
    b.color(kBody);
    b.box({-3, top, -3}, {3, top + 3.2f, 3});
    b.color(kBodyShade);
    b.box({-3.3f, top + 3.2f, -3.3f}, {3.3f, top + 3.5f, 3.3f});
    b.color(kTrim);
    b.cylinder({0, top + 3.5f, 0}, {0, top + 9.0f, 0}, 0.14f, 0.06f, 6);
    b.color(kTaillight);
    b.box({-0.18f, top + 9.0f, -0.18f}, {0.18f, top + 9.35f, 0.18f});
    return b.build();
}

Mesh makeBlock() {
    const BuildingSpec s{"building_block", 16, 12, 4.5f, 4, 3.3f, 2.4f, 1.1f, 23};
    MeshBuilder b(s.name);
    buildingBlock(b, s);
    const float top = buildingTop(s);
    b.color(kConcrete);
    b.box({-6, top, -3.5f}, {-2.5f, top + 1.4f, -0.5f});
    b.color({0.56f, 0.4f, 0.3f});
    b.cylinder({3.5f, top, 2}, {3.5f, top + 1.2f, 2}, 0.25f, 0.25f, 6); // water tank legs, one post
    b.cylinder({3.5f, top + 1.2f, 2}, {3.5f, top + 3.0f, 2}, 1.2f, 1.2f, 10);
    b.cylinder({3.5f, top + 3.0f, 2}, {3.5f, top + 3.7f, 2}, 1.2f, 0.1f, 10);
    return b.build();
}

Mesh makeShop() {
    const BuildingSpec s{"building_shop", 12, 10, 4.5f, 1, 3.3f, 1.6f, 1.0f, 37};
    MeshBuilder b(s.name);
    buildingBlock(b, s);
    // A striped awning over the shop windows on every side, sloping out and down.
    const float hx = s.width * 0.5f, hz = s.depth * 0.5f, y0 = 3.9f, y1 = 3.2f, out = 1.4f;
    const glm::vec3 up(0, 1, 0);
    const glm::vec3 normals[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    for (int side = 0; side < 4; ++side) {
        const glm::vec3 n = normals[side];
        const glm::vec3 right = glm::cross(n, up);
        const float halfN = side % 2 == 0 ? hz : hx, halfR = (side % 2 == 0 ? hx : hz) - 0.6f;
        const int stripes = int(std::lround(halfR * 2.0f / 0.9f));
        const float w = halfR * 2.0f / float(stripes);
        for (int i = 0; i < stripes; ++i) {
            const float r0 = -halfR + w * float(i), r1 = r0 + w;
            const glm::vec3 wallA = n * halfN + right * r0 + up * y0, wallB = n * halfN + right * r1 + up * y0;
            const glm::vec3 lipA = n * (halfN + out) + right * r0 + up * y1, lipB = n * (halfN + out) + right * r1 + up * y1;
            b.color(i % 2 == 0 ? Color{0.92f, 0.25f, 0.22f} : kKerbWhite);
            b.quadFacing(lipA, lipB, wallB, wallA, n + up); // the top
            b.quadFacing(lipA, lipB, wallB, wallA, -n - up); // the underside
            b.quadFacing(lipA, lipB, lipB - up * 0.35f, lipA - up * 0.35f, n); // the valance
            b.quadFacing(lipA, lipB, lipB - up * 0.35f, lipA - up * 0.35f, -n);
        }
    }
    // A sign box on the roof.
    const float top = buildingTop(s);
    b.color({1.0f, 0.8f, 0.15f});
    b.box({-3.5f, top, -0.3f}, {3.5f, top + 1.6f, 0.3f});
    return b.build();
}

Mesh makeApartment() {
    const BuildingSpec s{"building_apartment", 12, 12, 4.5f, 6, 3.2f, 1.8f, 1.2f, 53};
    MeshBuilder b(s.name);
    buildingBlock(b, s);
    // Balconies: a slab and a rail at every second floor, on the x sides.
    b.color(kKerbWhite);
    for (int f = 1; f < s.floors; f += 2) {
        const float y = s.groundFloor + float(f) * s.floorHeight;
        for (float side : {-1.0f, 1.0f}) {
            const float x0 = side * 6.0f, x1 = side * 7.2f;
            b.box({std::min(x0, x1), y, -3.2f}, {std::max(x0, x1), y + 0.2f, 3.2f});
            b.box({std::min(x1, x1 - side * 0.12f), y + 0.2f, -3.2f}, {std::max(x1, x1 - side * 0.12f), y + 1.1f, 3.2f});
        }
    }
    // A pitched roof.
    const float top = buildingTop(s);
    b.color({0.78f, 0.3f, 0.25f});
    b.taperedBox({-6.2f, top, -6.2f}, {6.2f, top + 2.6f, 6.2f}, {5.4f, 0.6f});
    return b.build();
}

[[maybe_unused]] const bool registered = lw::MeshLibrary::registerBuiltIns({
    {"building_tower", makeTower},
    {"building_block", makeBlock},
    {"building_shop", makeShop},
    {"building_apartment", makeApartment},
});

} // namespace
} // namespace art
