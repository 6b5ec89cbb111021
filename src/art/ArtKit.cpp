#include "art/ArtKit.h"

#include <algorithm>
#include <cmath>

namespace art {

using lw::Color;
using lw::MeshBuilder;

// Stable pseudo-random numbers for the art: the same mesh every run.
float hash01(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return float(x & 0xffffffU) / float(0xffffffU);
}


// A flat panel split into cells: `origin` is its lower-left corner seen from
// the front, `right` and `up` unit vectors along it (it faces cross(up, right)
// in our left-handed space), columns and rows given by their sizes (left to
// right, bottom to top). Cells are coplanar and do not overlap, so windows and
// stripes never flicker against the wall behind them.
void panel(MeshBuilder& b, const glm::vec3& origin, const glm::vec3& right, const glm::vec3& up,
           const std::vector<float>& cols, const std::vector<float>& rows, Paint paint) {
    float y0 = 0.0f;
    for (size_t r = 0; r < rows.size(); ++r) {
        float x0 = 0.0f;
        const float y1 = y0 + rows[r];
        for (size_t c = 0; c < cols.size(); ++c) {
            const float x1 = x0 + cols[c];
            b.color(paint(int(r), int(c)));
            b.quad(origin + right * x0 + up * y0, origin + right * x1 + up * y0, origin + right * x1 + up * y1,
                   origin + right * x0 + up * y1);
            x0 = x1;
        }
        y0 = y1;
    }
}

// The sizes of `count` equal parts.
std::vector<float> even(float total, int count) { return std::vector<float>(size_t(std::max(count, 1)), total / float(std::max(count, 1))); }

// Columns for a row of windows across `width`: wall, window, wall, window, ...,
// wall, with the leftover split between the two outer walls. Even indices are
// wall, odd ones window.
std::vector<float> windowColumns(float width, float window, float pier, float margin) {
    const int n = std::max(1, int(std::floor((width - 2.0f * margin + pier) / (window + pier))));
    const float used = float(n) * window + float(n - 1) * pier;
    const float side = (width - used) * 0.5f;
    std::vector<float> cols{side};
    for (int i = 0; i < n; ++i) {
        cols.push_back(window);
        cols.push_back(i + 1 < n ? pier : side);
    }
    return cols;
}

// The four upright sides of an axis-aligned block from y0 to y1, each as a
// panel: `paint(side, row, col)`; side 0 faces -z, 1 +x, 2 +z, 3 -x.
void sides(MeshBuilder& b, glm::vec3 center, float halfX, float halfZ, float y0, const std::vector<float>& rows,
           lw::FunctionRef<std::vector<float>(float width)> columns,
           lw::FunctionRef<Color(int side, int row, int col)> paint) {
    const glm::vec3 up(0, 1, 0);
    const glm::vec3 normals[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    for (int s = 0; s < 4; ++s) {
        const glm::vec3 n = normals[s];
        const glm::vec3 right = glm::cross(n, up); // the viewer's right, facing this side
        const float halfN = (s % 2 == 0) ? halfZ : halfX;
        const float halfR = (s % 2 == 0) ? halfX : halfZ;
        const glm::vec3 origin = glm::vec3(center.x, y0, center.z) + n * halfN - right * halfR;
        panel(b, origin, right, up, columns(2.0f * halfR), rows, [&](int r, int c) { return paint(s, r, c); });
    }
}

// A flat quad on the ground (facing up) with uvs in world units / 4.
void groundQuad(MeshBuilder& b, float x0, float x1, float z0, float z1, float y) {
    const float s = 0.25f;
    b.quad({x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, {x0 * s, z0 * s}, {x1 * s, z0 * s},
           {x1 * s, z1 * s}, {x0 * s, z1 * s});
}

Faces faces(Color all) {
    Faces f;
    f.fill(all);
    return f;
}

} // namespace art
