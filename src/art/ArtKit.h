#pragma once
// What the game's meshes share: the palette and the helpers that lay out
// panels of windows, stripes and paving. The meshes themselves are made by
// kind of thing (CarMeshes, RoadMeshes, BuildingMeshes, PropMeshes) and
// registered with the engine's MeshLibrary under the names MeshRenderer.mesh
// gives (docs/renderer.md lists them).
#include "platform/core/FunctionRef.h"
#include "platform/math/Color.h"
#include "platform/render/MeshBuilder.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace art {

// ---- palette ------------------------------------------------------------------
// Strong, light colours: the game is seen on a small screen in daylight.
inline constexpr lw::Color kBody{1.0f, 1.0f, 1.0f};        // takes the material colour as it is
inline constexpr lw::Color kBodyShade{0.72f, 0.72f, 0.74f}; // a darker shade of the material colour
// Glass and trim keep their own colour on any body (alpha just below 1: own
// colour, next to no glow), so a red car's windows are not dark red.
inline constexpr lw::Color kGlass{0.2f, 0.3f, 0.46f, 0.93f};
inline constexpr lw::Color kTrim{0.2f, 0.21f, 0.24f, 0.99f};
// Lamps carry an alpha below 1: on opaque materials the renderer lets them
// glow by 1 - alpha, so lights read on the shaded side and at a distance.
inline constexpr lw::Color kHeadlight{1.0f, 0.97f, 0.82f, 0.0f};
inline constexpr lw::Color kTaillight{1.0f, 0.12f, 0.1f, 0.1f};
inline constexpr lw::Color kTyre{0.12f, 0.12f, 0.14f};
inline constexpr lw::Color kHub{0.82f, 0.84f, 0.88f};
inline constexpr lw::Color kHubDark{0.45f, 0.47f, 0.52f};
inline constexpr lw::Color kAsphalt{0.3f, 0.32f, 0.38f};
inline constexpr lw::Color kAsphaltEdge{0.24f, 0.25f, 0.3f};
inline constexpr lw::Color kLine{0.96f, 0.96f, 0.96f};
inline constexpr lw::Color kKerbRed{0.9f, 0.2f, 0.18f};
inline constexpr lw::Color kKerbWhite{0.95f, 0.95f, 0.95f};
inline constexpr lw::Color kPaving{0.82f, 0.8f, 0.76f};
inline constexpr lw::Color kPavingDark{0.74f, 0.72f, 0.68f};
inline constexpr lw::Color kWindowLit{1.0f, 0.9f, 0.55f, 0.35f};
inline constexpr lw::Color kConcrete{0.64f, 0.64f, 0.68f};
inline constexpr lw::Color kMagenta{1.0f, 0.0f, 1.0f};


// ---- helpers ------------------------------------------------------------------

// Stable pseudo-random numbers for the art: the same mesh every run.
float hash01(uint32_t x);

using Paint = lw::FunctionRef<lw::Color(int row, int col)>;

// A flat panel split into cells: `origin` is its lower-left corner seen from
// the front, `right` and `up` unit vectors along it (it faces cross(up, right)
// in our left-handed space), columns and rows given by their sizes (left to
// right, bottom to top). Cells are coplanar and do not overlap, so windows and
// stripes never flicker against the wall behind them.
void panel(lw::MeshBuilder& b, const glm::vec3& origin, const glm::vec3& right, const glm::vec3& up,
           const std::vector<float>& cols, const std::vector<float>& rows, Paint paint);

// The sizes of `count` equal parts.
std::vector<float> even(float total, int count);

// Columns for a row of windows across `width`: wall, window, wall, window, ...,
// wall, with the leftover split between the two outer walls. Even indices are
// wall, odd ones window.
std::vector<float> windowColumns(float width, float window, float pier, float margin);

// The four upright sides of an axis-aligned block from y0 to y1, each as a
// panel: `paint(side, row, col)`; side 0 faces -z, 1 +x, 2 +z, 3 -x.
void sides(lw::MeshBuilder& b, glm::vec3 center, float halfX, float halfZ, float y0, const std::vector<float>& rows,
           lw::FunctionRef<std::vector<float>(float width)> columns,
           lw::FunctionRef<lw::Color(int side, int row, int col)> paint);

// A flat quad on the ground (facing up) with uvs in world units / 4.
void groundQuad(lw::MeshBuilder& b, float x0, float x1, float z0, float z1, float y);

// Every face of a hexahedron in one colour.
using Faces = lw::MeshBuilder::FaceColors;
Faces faces(lw::Color all);

} // namespace art
