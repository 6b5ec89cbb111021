#include "platform/render/MeshLibrary.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/MeshBuilder.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace lw {

LW_REGISTER_SERVICE(MeshLibrary);

MeshLibrary& MeshLibrary::of(const World& world) { return world.service<MeshLibrary>(); }

namespace {

// ---- palette ------------------------------------------------------------------
// Strong, light colours: the game is seen on a small screen in daylight.
constexpr Color kBody{1.0f, 1.0f, 1.0f};        // takes the material colour as it is
constexpr Color kBodyShade{0.72f, 0.72f, 0.74f}; // a darker shade of the material colour
// Glass and trim keep their own colour on any body (alpha just below 1: own
// colour, next to no glow), so a red car's windows are not dark red.
constexpr Color kGlass{0.2f, 0.3f, 0.46f, 0.93f};
constexpr Color kTrim{0.2f, 0.21f, 0.24f, 0.99f};
// Lamps carry an alpha below 1: on opaque materials the renderer lets them
// glow by 1 - alpha, so lights read on the shaded side and at a distance.
constexpr Color kHeadlight{1.0f, 0.97f, 0.82f, 0.0f};
constexpr Color kTaillight{1.0f, 0.12f, 0.1f, 0.1f};
constexpr Color kTyre{0.12f, 0.12f, 0.14f};
constexpr Color kHub{0.82f, 0.84f, 0.88f};
constexpr Color kHubDark{0.45f, 0.47f, 0.52f};
constexpr Color kAsphalt{0.3f, 0.32f, 0.38f};
constexpr Color kAsphaltEdge{0.24f, 0.25f, 0.3f};
constexpr Color kLine{0.96f, 0.96f, 0.96f};
constexpr Color kKerbRed{0.9f, 0.2f, 0.18f};
constexpr Color kKerbWhite{0.95f, 0.95f, 0.95f};
constexpr Color kPaving{0.82f, 0.8f, 0.76f};
constexpr Color kPavingDark{0.74f, 0.72f, 0.68f};
constexpr Color kWindowLit{1.0f, 0.9f, 0.55f, 0.35f};
constexpr Color kConcrete{0.64f, 0.64f, 0.68f};
constexpr Color kMagenta{1.0f, 0.0f, 1.0f};

// Stable pseudo-random numbers for the art: the same mesh every run.
float hash01(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return float(x & 0xffffffU) / float(0xffffffU);
}

using Paint = std::function<Color(int row, int col)>;

// A flat panel split into cells: `origin` is its lower-left corner seen from
// the front, `right` and `up` unit vectors along it (it faces cross(up, right)
// in our left-handed space), columns and rows given by their sizes (left to
// right, bottom to top). Cells are coplanar and do not overlap, so windows and
// stripes never flicker against the wall behind them.
void panel(MeshBuilder& b, const glm::vec3& origin, const glm::vec3& right, const glm::vec3& up,
           const std::vector<float>& cols, const std::vector<float>& rows, const Paint& paint) {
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
           const std::function<std::vector<float>(float width)>& columns,
           const std::function<Color(int side, int row, int col)>& paint) {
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

// ---- unit shapes --------------------------------------------------------------

Mesh makeBox() {
    MeshBuilder b("box");
    b.box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    return b.build();
}

Mesh makeCylinder() {
    MeshBuilder b("cylinder");
    b.cylinder({0, -0.5f, 0}, {0, 0.5f, 0}, 0.5f, 0.5f, 16);
    return b.build();
}

Mesh makePlane() {
    MeshBuilder b("plane");
    b.quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f});
    return b.build();
}

Mesh makeWedge() {
    MeshBuilder b("wedge");
    b.wedge({-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f});
    return b.build();
}

Mesh makeFallback() {
    MeshBuilder b("fallback");
    b.color(kMagenta);
    b.box({-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f});
    return b.build();
}

// ---- vehicles -----------------------------------------------------------------

struct CarSpec {
    float length, width;
    float clearance;              // underside of the body
    float belt;                   // top of the body along the cabin
    float nose, tail;             // top of the body at the very front and back
    float cabinFront, cabinRear;  // z of the cabin's base
    float roof;                   // roof height
    float roofFront, roofRear;    // z of the roof edges: the rake of the windows
    float cabinInset;             // the roof is this much narrower on each side
    float wheelRadius, wheelFront, wheelRear, track; // track: |x| of the wheel centres
    float noseTaper = 0.15f;      // the front top corners come in this much
};

MeshLibrary::CarLayout layoutOf(const CarSpec& s) {
    MeshLibrary::CarLayout l;
    l.wheelRadius = s.wheelRadius;
    const float y = s.wheelRadius;
    l.wheels = {glm::vec3(-s.track, y, s.wheelFront), glm::vec3(s.track, y, s.wheelFront),
                glm::vec3(-s.track, y, s.wheelRear), glm::vec3(s.track, y, s.wheelRear)};
    return l;
}

using Faces = MeshBuilder::FaceColors;
Faces faces(Color all) {
    Faces f;
    f.fill(all);
    return f;
}

// The lower body in three parts (nose, middle, tail) so the hood and the
// boot can slope while the belt line stays level along the cabin.
void carBody(MeshBuilder& b, const CarSpec& s, bool withTail = true) {
    const float hw = s.width * 0.5f, front = s.length * 0.5f, back = -s.length * 0.5f, c = s.clearance;
    Faces f = faces(kBody);
    f[MeshBuilder::yMin] = kTrim;
    // Nose: belt height at the cabin, nose height at the front.
    b.hexahedron({glm::vec3(-hw, c, s.cabinFront), glm::vec3(hw, c, s.cabinFront), glm::vec3(hw, c, front),
                  glm::vec3(-hw, c, front), glm::vec3(-hw, s.belt, s.cabinFront), glm::vec3(hw, s.belt, s.cabinFront),
                  glm::vec3(hw - s.noseTaper, s.nose, front), glm::vec3(-hw + s.noseTaper, s.nose, front)},
                 f);
    b.hexahedron({glm::vec3(-hw, c, s.cabinRear), glm::vec3(hw, c, s.cabinRear), glm::vec3(hw, c, s.cabinFront),
                  glm::vec3(-hw, c, s.cabinFront), glm::vec3(-hw, s.belt, s.cabinRear), glm::vec3(hw, s.belt, s.cabinRear),
                  glm::vec3(hw, s.belt, s.cabinFront), glm::vec3(-hw, s.belt, s.cabinFront)},
                 f);
    if (withTail)
        b.hexahedron({glm::vec3(-hw, c, back), glm::vec3(hw, c, back), glm::vec3(hw, c, s.cabinRear),
                      glm::vec3(-hw, c, s.cabinRear), glm::vec3(-hw + s.noseTaper * 0.5f, s.tail, back),
                      glm::vec3(hw - s.noseTaper * 0.5f, s.tail, back), glm::vec3(hw, s.belt, s.cabinRear),
                      glm::vec3(-hw, s.belt, s.cabinRear)},
                     f);
    // A darker sill along both sides, just proud of the body.
    b.color(kBodyShade);
    b.box({-hw - 0.02f, c, back + 0.3f}, {-hw + 0.1f, c + 0.16f, front - 0.3f});
    b.box({hw - 0.1f, c, back + 0.3f}, {hw + 0.02f, c + 0.16f, front - 0.3f});
}

// The glasshouse: glass all round with a roof in the body colour and a pillar
// across the middle.
void carCabin(MeshBuilder& b, const CarSpec& s) {
    const float hw = s.width * 0.5f - 0.06f, rw = s.width * 0.5f - s.cabinInset;
    Faces f = faces(kGlass);
    f[MeshBuilder::yMax] = kBody;
    f[MeshBuilder::yMin] = kTrim;
    b.hexahedron({glm::vec3(-hw, s.belt, s.cabinRear), glm::vec3(hw, s.belt, s.cabinRear),
                  glm::vec3(hw, s.belt, s.cabinFront), glm::vec3(-hw, s.belt, s.cabinFront),
                  glm::vec3(-rw, s.roof, s.roofRear), glm::vec3(rw, s.roof, s.roofRear), glm::vec3(rw, s.roof, s.roofFront),
                  glm::vec3(-rw, s.roof, s.roofFront)},
                 f);
    // The pillar between the doors: a band in the body colour around the cabin.
    const float zMid = (s.roofFront + s.roofRear) * 0.5f, t = 0.09f;
    const float zBase = s.cabinRear + (s.cabinFront - s.cabinRear) * ((zMid - s.roofRear) / std::max(0.01f, s.roofFront - s.roofRear));
    const float pillarZ = (zMid + zBase) * 0.5f;
    b.color(kBody);
    b.hexahedron({glm::vec3(-hw - 0.02f, s.belt, pillarZ - t), glm::vec3(hw + 0.02f, s.belt, pillarZ - t),
                  glm::vec3(hw + 0.02f, s.belt, pillarZ + t), glm::vec3(-hw - 0.02f, s.belt, pillarZ + t),
                  glm::vec3(-rw - 0.02f, s.roof - 0.01f, pillarZ - t), glm::vec3(rw + 0.02f, s.roof - 0.01f, pillarZ - t),
                  glm::vec3(rw + 0.02f, s.roof - 0.01f, pillarZ + t), glm::vec3(-rw - 0.02f, s.roof - 0.01f, pillarZ + t)});
}

// Bumpers, lamps and grille at both ends.
void carEnds(MeshBuilder& b, const CarSpec& s) {
    const float hw = s.width * 0.5f, front = s.length * 0.5f, back = -s.length * 0.5f, c = s.clearance;
    b.color(kTrim);
    b.box({-hw + 0.04f, c - 0.06f, front - 0.12f}, {hw - 0.04f, c + 0.2f, front + 0.1f});
    b.box({-hw + 0.04f, c - 0.06f, back - 0.1f}, {hw - 0.04f, c + 0.2f, back + 0.12f});
    const float lampTop = s.nose - 0.06f, lampBottom = std::max(c + 0.24f, s.nose - 0.3f);
    b.box({-0.42f * 0.5f, lampBottom, front - 0.05f}, {0.42f * 0.5f, lampTop - 0.04f, front + 0.03f}); // grille
    b.color(kHeadlight);
    b.box({-hw + 0.16f, lampBottom, front - 0.05f}, {-hw + 0.6f, lampTop, front + 0.04f});
    b.box({hw - 0.6f, lampBottom, front - 0.05f}, {hw - 0.16f, lampTop, front + 0.04f});
    const float tailTop = s.tail - 0.06f, tailBottom = std::max(c + 0.24f, s.tail - 0.28f);
    b.color(kTaillight);
    b.box({-hw + 0.14f, tailBottom, back - 0.04f}, {-hw + 0.62f, tailTop, back + 0.05f});
    b.box({hw - 0.62f, tailBottom, back - 0.04f}, {hw - 0.14f, tailTop, back + 0.05f});
}

void carWithCabin(MeshBuilder& b, const CarSpec& s) {
    carBody(b, s);
    carCabin(b, s);
    carEnds(b, s);
}

// Wing on two struts across the back.
void rearWing(MeshBuilder& b, float halfWidth, float y0, float y1, float z0, float z1) {
    b.color(kTrim);
    b.box({-halfWidth * 0.55f - 0.06f, y0 - 0.02f, z0 + 0.1f}, {-halfWidth * 0.55f + 0.06f, y1, z0 + 0.25f});
    b.box({halfWidth * 0.55f - 0.06f, y0 - 0.02f, z0 + 0.1f}, {halfWidth * 0.55f + 0.06f, y1, z0 + 0.25f});
    b.color(kBody);
    b.box({-halfWidth, y1, z0}, {halfWidth, y1 + 0.08f, z1});
    b.color(kTrim);
    b.box({-halfWidth, y1 - 0.12f, z0}, {-halfWidth + 0.06f, y1 + 0.14f, z1});
    b.box({halfWidth - 0.06f, y1 - 0.12f, z0}, {halfWidth, y1 + 0.14f, z1});
}

const CarSpec kSports{4.8f, 2.3f, 0.3f, 0.85f, 0.62f, 0.8f, 0.55f, -1.5f, 1.3f, 0.0f, -1.1f, 0.28f,
                      0.42f, 1.5f, -1.5f, 1.05f};
const CarSpec kMuscle{5.4f, 2.5f, 0.36f, 1.0f, 0.9f, 0.95f, 0.1f, -1.6f, 1.55f, -0.35f, -1.3f, 0.3f,
                      0.46f, 1.75f, -1.75f, 1.15f, 0.08f};
const CarSpec kPickup{5.6f, 2.5f, 0.52f, 1.28f, 1.16f, 1.28f, 0.95f, -0.55f, 2.05f, 0.55f, -0.45f, 0.18f,
                      0.52f, 1.85f, -1.75f, 1.12f, 0.1f};
const CarSpec kBuggy{3.9f, 1.8f, 0.62f, 1.1f, 0.85f, 1.05f, 0.45f, -0.95f, 1.95f, 0.45f, -0.95f, 0.1f,
                     0.62f, 1.3f, -1.3f, 1.2f, 0.2f};
const CarSpec kSuper{5.2f, 2.5f, 0.22f, 0.8f, 0.44f, 0.86f, 1.0f, -1.2f, 1.16f, 0.05f, -0.95f, 0.36f,
                     0.43f, 1.7f, -1.6f, 1.1f, 0.25f};
const CarSpec kTraffic{5.0f, 2.4f, 0.34f, 0.95f, 0.8f, 0.9f, 0.9f, -1.5f, 1.62f, 0.35f, -1.1f, 0.22f,
                       0.42f, 1.6f, -1.6f, 1.08f};
const CarSpec kPolice = kTraffic;

Mesh makeSports() {
    MeshBuilder b("car_sports");
    carWithCabin(b, kSports);
    rearWing(b, 1.0f, 0.85f, 1.08f, -2.4f, -2.02f);
    return b.build();
}

Mesh makeMuscle() {
    MeshBuilder b("car_muscle");
    carWithCabin(b, kMuscle);
    // The hood scoop and a low lip spoiler on the boot.
    b.color(kTrim);
    b.taperedBox({-0.36f, 0.9f, 0.55f}, {0.36f, 1.16f, 1.7f}, {0.06f, 0.1f});
    b.color(kBody);
    b.box({-1.05f, 0.95f, -2.7f}, {1.05f, 1.08f, -2.45f});
    return b.build();
}

Mesh makePickup() {
    const CarSpec& s = kPickup;
    MeshBuilder b("car_pickup");
    carBody(b, s, false);
    carCabin(b, s);
    carEnds(b, s);
    // The open bed behind the cab: floor, two walls and the tailgate.
    const float hw = s.width * 0.5f, back = -s.length * 0.5f, floorTop = s.clearance + 0.42f;
    b.color(kBody);
    b.box({-hw, s.clearance, back}, {hw, floorTop, s.cabinRear});
    b.box({-hw, floorTop, back}, {-hw + 0.14f, s.belt, s.cabinRear});
    b.box({hw - 0.14f, floorTop, back}, {hw, s.belt, s.cabinRear});
    b.box({-hw + 0.14f, floorTop, back}, {hw - 0.14f, s.belt, back + 0.14f});
    b.color(kTrim);
    b.box({-hw + 0.14f, floorTop, back + 0.14f}, {hw - 0.14f, floorTop + 0.02f, s.cabinRear}); // bed liner
    b.color(kTaillight);
    b.box({-hw + 0.1f, s.belt - 0.36f, back - 0.04f}, {-hw + 0.34f, s.belt - 0.06f, back + 0.05f});
    b.box({hw - 0.34f, s.belt - 0.36f, back - 0.04f}, {hw - 0.1f, s.belt - 0.06f, back + 0.05f});
    // Roof lamps.
    b.color(kHeadlight);
    for (float x : {-0.6f, -0.2f, 0.2f, 0.6f}) b.box({x - 0.12f, s.roof, 0.2f}, {x + 0.12f, s.roof + 0.16f, 0.36f});
    return b.build();
}

Mesh makeBuggy() {
    const CarSpec& s = kBuggy;
    MeshBuilder b("car_buggy");
    carBody(b, s);
    carEnds(b, s);
    // Open cockpit: two seats, a roll cage of bars, an engine block behind.
    const float hw = s.width * 0.5f;
    b.color(kTrim);
    for (float x : {-0.42f, 0.42f}) {
        b.box({x - 0.3f, s.belt, -0.6f}, {x + 0.3f, s.belt + 0.18f, 0.1f});
        b.box({x - 0.3f, s.belt, -0.75f}, {x + 0.3f, s.belt + 0.8f, -0.55f});
    }
    const float bar = 0.06f, top = s.roof, x = hw - 0.1f;
    b.color(kBody); // the cage in the car's colour
    for (float zz : {s.cabinFront, s.cabinRear})
        for (float xx : {-x, x}) b.box({xx - bar, s.belt, zz - bar}, {xx + bar, top, zz + bar});
    for (float xx : {-x, x}) b.box({xx - bar, top - 2 * bar, s.cabinRear - bar}, {xx + bar, top, s.cabinFront + bar});
    for (float zz : {s.cabinFront, s.cabinRear}) b.box({-x - bar, top - 2 * bar, zz - bar}, {x + bar, top, zz + bar});
    b.color(kConcrete);
    b.box({-0.55f, s.belt, -1.75f}, {0.55f, s.belt + 0.45f, -1.05f});
    b.color(kTrim);
    b.cylinder({-0.3f, s.belt + 0.2f, -1.95f}, {-0.3f, s.belt + 0.2f, -1.6f}, 0.09f, 0.09f, 8);
    b.cylinder({0.3f, s.belt + 0.2f, -1.95f}, {0.3f, s.belt + 0.2f, -1.6f}, 0.09f, 0.09f, 8);
    // A nudge bar across the front.
    b.box({-hw - 0.05f, s.clearance + 0.1f, s.length * 0.5f + 0.1f}, {hw + 0.05f, s.clearance + 0.22f, s.length * 0.5f + 0.22f});
    return b.build();
}

Mesh makeSuper() {
    const CarSpec& s = kSuper;
    MeshBuilder b("car_super");
    carWithCabin(b, s);
    const float hw = s.width * 0.5f;
    // Side intakes behind the doors and a big wing.
    b.color(kTrim);
    b.box({-hw - 0.02f, 0.36f, -1.3f}, {-hw + 0.2f, 0.7f, -0.5f});
    b.box({hw - 0.2f, 0.36f, -1.3f}, {hw + 0.02f, 0.7f, -0.5f});
    rearWing(b, 1.15f, 0.86f, 1.2f, -2.55f, -2.05f);
    return b.build();
}

Mesh makeTraffic() {
    MeshBuilder b("car_traffic");
    carWithCabin(b, kTraffic);
    return b.build();
}

Mesh makePolice() {
    const CarSpec& s = kPolice;
    MeshBuilder b("car_police");
    carBody(b, s);
    carCabin(b, s);
    carEnds(b, s);
    const float hw = s.width * 0.5f;
    // Dark doors under white: the classic two tones on a white material.
    b.color({0.12f, 0.13f, 0.16f});
    b.box({-hw - 0.015f, s.clearance + 0.16f, s.cabinRear + 0.1f}, {-hw + 0.05f, s.belt - 0.12f, s.cabinFront - 0.1f});
    b.box({hw - 0.05f, s.clearance + 0.16f, s.cabinRear + 0.1f}, {hw + 0.015f, s.belt - 0.12f, s.cabinFront - 0.1f});
    // The light bar: red on the left, blue on the right.
    const float y = s.roof, z0 = -0.55f, z1 = -0.2f;
    b.color(kTrim);
    b.box({-0.7f, y, z0}, {0.7f, y + 0.06f, z1});
    b.color({1.0f, 0.1f, 0.08f, 0.0f});
    b.box({-0.68f, y + 0.06f, z0 + 0.02f}, {-0.08f, y + 0.3f, z1 - 0.02f});
    b.color({0.1f, 0.4f, 1.0f, 0.0f});
    b.box({0.08f, y + 0.06f, z0 + 0.02f}, {0.68f, y + 0.3f, z1 - 0.02f});
    b.color(kBody);
    b.box({-0.08f, y + 0.06f, z0 + 0.04f}, {0.08f, y + 0.2f, z1 - 0.04f});
    return b.build();
}

constexpr float kBusLength = 12.0f, kBusWidth = 2.9f, kBusHeight = 3.3f, kBusClearance = 0.42f;

Mesh makeBus() {
    MeshBuilder b("bus");
    const float hw = kBusWidth * 0.5f, hl = kBusLength * 0.5f, c = kBusClearance, h = kBusHeight;
    const glm::vec3 up(0, 1, 0);
    // Sides: a band of windows between pillars, body colour above and below.
    const std::vector<float> rows{1.15f, 1.15f, h - c - 2.3f};
    auto sideCols = [&] {
        std::vector<float> cols{1.3f};
        const int panes = 6;
        const float pane = (kBusLength - 1.3f - 0.9f - float(panes - 1) * 0.22f) / float(panes);
        for (int i = 0; i < panes; ++i) {
            cols.push_back(pane);
            cols.push_back(i + 1 < panes ? 0.22f : 0.9f);
        }
        return cols;
    }();
    auto sidePaint = [](int r, int col) { return r == 1 && col % 2 == 1 ? kGlass : (r == 0 ? kBodyShade : kBody); };
    // Facing +x the viewer's right is +z; facing -x it is -z.
    panel(b, {hw, c, -hl}, {0, 0, 1}, up, sideCols, rows, sidePaint);
    std::vector<float> mirrored(sideCols.rbegin(), sideCols.rend());
    panel(b, {-hw, c, hl}, {0, 0, -1}, up, mirrored,
          rows, [&](int r, int col) { return sidePaint(r, int(mirrored.size()) - 1 - col); });
    // Front (+z, right is -x): a tall windscreen and a destination sign.
    panel(b, {hw, c, hl}, {-1, 0, 0}, up, {0.15f, kBusWidth - 0.3f, 0.15f}, {0.85f, 1.65f, 0.35f, h - c - 2.85f},
          [](int r, int col) {
              if (col == 1 && r == 1) return kGlass;
              if (col == 1 && r == 2) return Color{1.0f, 0.82f, 0.2f};
              return r == 0 ? kBodyShade : kBody;
          });
    // Back (-z, right is +x): a rear window.
    panel(b, {-hw, c, -hl}, {1, 0, 0}, up, {0.35f, kBusWidth - 0.7f, 0.35f}, {1.25f, 1.0f, h - c - 2.25f},
          [](int r, int col) { return col == 1 && r == 1 ? kGlass : (r == 0 ? kBodyShade : kBody); });
    b.color(kBodyShade);
    b.quad({-hw, h, -hl}, {hw, h, -hl}, {hw, h, hl}, {-hw, h, hl}); // roof
    b.color(kTrim);
    b.quad({hw, c, -hl}, {-hw, c, -hl}, {-hw, c, hl}, {hw, c, hl}); // underside
    b.box({-hw + 0.05f, c - 0.08f, hl - 0.1f}, {hw - 0.05f, c + 0.28f, hl + 0.12f});
    b.box({-hw + 0.05f, c - 0.08f, -hl - 0.12f}, {hw - 0.05f, c + 0.28f, -hl + 0.1f});
    b.box({-0.9f, h, -2.0f}, {0.9f, h + 0.3f, 0.5f}); // roof unit
    b.color(kHeadlight);
    b.box({-hw + 0.15f, c + 0.35f, hl - 0.02f}, {-hw + 0.6f, c + 0.7f, hl + 0.05f});
    b.box({hw - 0.6f, c + 0.35f, hl - 0.02f}, {hw - 0.15f, c + 0.7f, hl + 0.05f});
    b.color(kTaillight);
    b.box({-hw + 0.12f, c + 0.35f, -hl - 0.05f}, {-hw + 0.45f, c + 0.85f, -hl + 0.02f});
    b.box({hw - 0.45f, c + 0.35f, -hl - 0.05f}, {hw - 0.12f, c + 0.85f, -hl + 0.02f});
    return b.build();
}

const MeshLibrary::CarLayout kBusLayout{0.6f,
                                        {glm::vec3(-1.3f, 0.6f, 4.0f), glm::vec3(1.3f, 0.6f, 4.0f),
                                         glm::vec3(-1.3f, 0.6f, -3.6f), glm::vec3(1.3f, 0.6f, -3.6f)}};

// Radius 0.5, axle along x, 0.4 wide: a dark tyre with a light hub of six
// segments in two tones, so a spinning wheel is seen to spin.
Mesh makeWheel() {
    MeshBuilder b("wheel");
    const float r = MeshLibrary::wheelMeshRadius, half = 0.2f;
    b.color(kTyre);
    b.cylinder({-half, 0, 0}, {half, 0, 0}, r, r, 14);
    const int segments = 12;
    const float hub = r * 0.62f, step = glm::two_pi<float>() / float(segments);
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 centre(side * (half + 0.012f), 0, 0);
        for (int i = 0; i < segments; ++i) {
            const float a0 = step * float(i), a1 = step * float(i + 1);
            b.color(i % 2 == 0 ? kHub : kHubDark);
            b.triangleFacing(centre, centre + glm::vec3(0, std::cos(a0), std::sin(a0)) * hub,
                             centre + glm::vec3(0, std::cos(a1), std::sin(a1)) * hub, {side, 0, 0});
        }
    }
    return b.build();
}

// ---- road ---------------------------------------------------------------------

// One tile of the three-lane road with its kerbs and pavements, `length` long
// from z = 0. The dashes between the lanes repeat every laneDashPeriod, so
// tiles of either length join without a break in the pattern.
// What lies beyond the kerbs: the town's pavement, or a verge of grass or sand
// in two tones (the bands racing past show speed where there are no slabs).
struct Verge {
    Color a, b, side;
};
const Verge kPavement{kPaving, kPavingDark, kPavingDark};
const Verge kGrassVerge{{0.47f, 0.76f, 0.36f}, {0.42f, 0.7f, 0.33f}, {0.36f, 0.56f, 0.28f}};
const Verge kSandVerge{{0.9f, 0.74f, 0.5f}, {0.84f, 0.67f, 0.44f}, {0.7f, 0.52f, 0.34f}};
const Verge kPlaza{{0.84f, 0.62f, 0.52f}, {0.76f, 0.55f, 0.47f}, {0.62f, 0.44f, 0.38f}}; // warm brick paving

Mesh makeRoad(const char* name, float length, const Verge& verge = kPavement) {
    MeshBuilder b(name);
    const float edge = MeshLibrary::roadHalfWidth, kerbOut = edge + 0.8f, walk = MeshLibrary::sidewalkHalfWidth;
    const float kh = MeshLibrary::kerbHeight, period = MeshLibrary::laneDashPeriod, dash = period * 0.5f;
    const float lineHalf = 0.15f;
    const float divider = MeshLibrary::laneWidth * 0.5f; // the marks sit halfway between lane centres
    // Across the road at y = 0: strips with a flag for "dashed line here".
    struct Strip {
        float x0, x1;
        Color color;
        bool dashed;
    };
    const Strip strips[] = {
        {-edge, -edge + 0.2f, kAsphaltEdge, false},
        {-edge + 0.2f, -edge + 0.5f, kLine, false},
        {-edge + 0.5f, -divider - lineHalf, kAsphalt, false},
        {-divider - lineHalf, -divider + lineHalf, kLine, true},
        {-divider + lineHalf, divider - lineHalf, kAsphalt, false},
        {divider - lineHalf, divider + lineHalf, kLine, true},
        {divider + lineHalf, edge - 0.5f, kAsphalt, false},
        {edge - 0.5f, edge - 0.2f, kLine, false},
        {edge - 0.2f, edge, kAsphaltEdge, false},
    };
    const int pieces = std::max(1, int(std::lround(length / dash)));
    const float piece = length / float(pieces);
    for (const Strip& s : strips) {
        if (!s.dashed) {
            b.color(s.color);
            groundQuad(b, s.x0, s.x1, 0, length, 0);
            continue;
        }
        for (int i = 0; i < pieces; ++i) {
            b.color(i % 2 == 0 ? kLine : kAsphalt);
            groundQuad(b, s.x0, s.x1, piece * float(i), piece * float(i + 1), 0);
        }
    }
    // Kerbs in red and white blocks, then the pavement in alternating slabs.
    const float block = 2.5f;
    const int blocks = std::max(1, int(std::lround(length / block)));
    const float blockLen = length / float(blocks);
    for (float side : {-1.0f, 1.0f}) {
        for (int i = 0; i < blocks; ++i) {
            const float z0 = blockLen * float(i), z1 = blockLen * float(i + 1);
            b.color(i % 2 == 0 ? kKerbRed : kKerbWhite);
            const float xa = side * edge, xb = side * kerbOut;
            groundQuad(b, std::min(xa, xb), std::max(xa, xb), z0, z1, kh);
            // The face toward the road.
            b.quadFacing({xa, 0, z0}, {xa, 0, z1}, {xa, kh, z1}, {xa, kh, z0}, {-side, 0, 0});
        }
        const float slab = 5.0f;
        const int slabs = std::max(1, int(std::lround(length / slab)));
        const float slabLen = length / float(slabs);
        for (int i = 0; i < slabs; ++i) {
            b.color(i % 2 == 0 ? verge.a : verge.b);
            const float xa = side * kerbOut, xb = side * walk;
            groundQuad(b, std::min(xa, xb), std::max(xa, xb), slabLen * float(i), slabLen * float(i + 1), kh);
        }
        b.color(verge.side);
        const float xo = side * walk;
        b.quadFacing({xo, 0, 0}, {xo, 0, length}, {xo, kh, length}, {xo, kh, 0}, {side, 0, 0});
    }
    return b.build();
}

// A tunnel tile, 60 long from z = 0, over the road and its kerbs: tiled walls
// inside with a stripe, lamps along the ceiling, a concrete shell outside and
// the cut faces at both ends.
Mesh makeTunnel() {
    MeshBuilder b("tunnel");
    const float length = MeshLibrary::roadTileLength;
    // Tall inside: the chase camera rides 12 above the road and a car can jump
    // 15 high, so both stay under the ceiling.
    const std::vector<glm::vec2> inner{{-12.5f, 0}, {-12.5f, 13}, {-9, 17.5f}, {9, 17.5f}, {12.5f, 13}, {12.5f, 0}};
    const std::vector<glm::vec2> outer{{-13.5f, 0}, {-13.5f, 13.6f}, {-9.5f, 18.6f}, {9.5f, 18.6f}, {13.5f, 13.6f}, {13.5f, 0}};
    const glm::vec2 axis(0, 8);
    const Color wall{0.93f, 0.9f, 0.8f}, skirting{0.32f, 0.33f, 0.38f}, stripe{0.98f, 0.55f, 0.15f};
    const Color ceiling{0.62f, 0.63f, 0.68f}, lamp{1.0f, 0.96f, 0.75f, 0.0f};
    const float lampEvery = 10.0f, lampLength = 4.0f;
    auto face = [&](glm::vec2 p, glm::vec2 q, float z0, float z1, glm::vec2 outward) {
        b.quadFacing({p.x, p.y, z0}, {q.x, q.y, z0}, {q.x, q.y, z1}, {p.x, p.y, z1}, {outward.x, outward.y, 0});
    };
    // Inside: walls in bands, the chamfers plain, the ceiling with a lamp line.
    for (size_t i = 0; i + 1 < inner.size(); ++i) {
        const glm::vec2 p = inner[i], q = inner[i + 1];
        const glm::vec2 in = axis - (p + q) * 0.5f;
        if (p.x == q.x) { // an upright wall: split into bands by height
            const float bands[] = {0.0f, 0.9f, 3.0f, 3.5f, 9.0f, 9.3f, 13.0f};
            const Color colors[] = {skirting, wall, stripe, wall, stripe, wall};
            for (int k = 0; k < 6; ++k) {
                b.color(colors[k]);
                face({p.x, bands[k]}, {p.x, bands[k + 1]}, 0, length, in);
            }
        } else if (p.y == q.y) { // the ceiling: lamps along the middle
            const float xs[] = {p.x, -0.6f, 0.6f, q.x};
            for (int k = 0; k < 3; ++k) {
                if (k != 1) {
                    b.color(ceiling);
                    face({xs[k], p.y}, {xs[k + 1], p.y}, 0, length, in);
                    continue;
                }
                for (float z = 0; z < length - 0.01f; z += lampEvery) {
                    b.color(lamp);
                    face({xs[k], p.y}, {xs[k + 1], p.y}, z, z + lampLength, in);
                    b.color(ceiling);
                    face({xs[k], p.y}, {xs[k + 1], p.y}, z + lampLength, z + lampEvery, in);
                }
            }
        } else {
            b.color(ceiling);
            face(p, q, 0, length, in);
        }
    }
    // Outside and the two cut ends.
    for (size_t i = 0; i + 1 < outer.size(); ++i) {
        const glm::vec2 p = outer[i], q = outer[i + 1];
        b.color(i == 2 ? Color{0.5f, 0.72f, 0.38f} : kConcrete); // grass on the top
        face(p, q, 0, length, (p + q) * 0.5f - axis);
        b.color(kConcrete);
        for (float z : {0.0f, length}) {
            const float dir = z == 0.0f ? -1.0f : 1.0f;
            const glm::vec2 ip = inner[i], iq = inner[i + 1];
            b.quadFacing({ip.x, ip.y, z}, {iq.x, iq.y, z}, {q.x, q.y, z}, {p.x, p.y, z}, {0, 0, dir});
        }
    }
    return b.build();
}

// ---- buildings ----------------------------------------------------------------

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

// ---- props ---------------------------------------------------------------------

// A ramp one lane wide: 6 wide, 2.5 high at its far end, 10 long (z -5..5),
// orange with white chevrons across the slope.
Mesh makeRamp() {
    MeshBuilder b("ramp");
    const float hw = 3.0f, h = 2.5f, hl = 5.0f;
    const Color orange{1.0f, 0.55f, 0.1f}, side{0.85f, 0.38f, 0.08f};
    // The slope in bands across it, alternating orange and white.
    const int bands = 8;
    for (int i = 0; i < bands; ++i) {
        const float t0 = float(i) / float(bands), t1 = float(i + 1) / float(bands);
        const float z0 = -hl + 2 * hl * t0, z1 = -hl + 2 * hl * t1;
        b.color(i % 2 == 0 ? orange : kKerbWhite);
        b.quad({-hw, h * t0, z0}, {hw, h * t0, z0}, {hw, h * t1, z1}, {-hw, h * t1, z1});
    }
    b.color(side);
    b.quad({hw, 0, hl}, {-hw, 0, hl}, {-hw, h, hl}, {hw, h, hl});
    b.triangleFacing({-hw, 0, -hl}, {-hw, 0, hl}, {-hw, h, hl}, {-1, 0, 0});
    b.triangleFacing({hw, 0, -hl}, {hw, 0, hl}, {hw, h, hl}, {1, 0, 0});
    b.color(kTrim);
    b.quad({hw, 0, -hl}, {-hw, 0, -hl}, {-hw, 0, hl}, {hw, 0, hl});
    // Side rails.
    b.color(kKerbWhite);
    for (float x : {-hw, hw - 0.2f}) b.wedge({x, 0.0f, -hl}, {x + 0.2f, h + 0.2f, hl});
    return b.build();
}

// A boulder about 3 wide and 2 high: a lumpy twenty-sided stone.
Mesh makeRock() {
    MeshBuilder b("rock");
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<glm::vec3> v{{-1, t, 0}, {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                             {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (size_t i = 0; i < v.size(); ++i) {
        const float lump = 0.8f + 0.35f * hash01(uint32_t(i) * 97u + 5u);
        v[i] = glm::normalize(v[i]) * lump * glm::vec3(1.5f, 1.15f, 1.35f);
        v[i].y = std::max(v[i].y + 0.85f, 0.0f); // sits on the ground
    }
    const int f[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                          {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                          {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    const glm::vec3 centre(0, 0.85f, 0);
    for (int i = 0; i < 20; ++i) {
        const float g = 0.52f + 0.14f * hash01(uint32_t(i) * 31u + 7u);
        b.color({g + 0.04f, g, g - 0.05f});
        const glm::vec3 a = v[size_t(f[i][0])], c1 = v[size_t(f[i][1])], c2 = v[size_t(f[i][2])];
        b.triangleFacing(a, c1, c2, (a + c1 + c2) / 3.0f - centre);
    }
    return b.build();
}

// A road block one lane wide: a red and white striped board on two A-frame
// legs with an amber lamp at each end.
Mesh makeBoard() {
    MeshBuilder b("board");
    const float hw = 3.0f, y0 = 0.75f, y1 = 1.55f, hz = 0.12f;
    const int stripes = 8;
    const float w = 2 * hw / float(stripes);
    for (int i = 0; i < stripes; ++i) {
        const float x0 = -hw + w * float(i);
        Faces f = faces(i % 2 == 0 ? Color{0.92f, 0.18f, 0.15f} : kKerbWhite);
        b.box({x0, y0, -hz}, {x0 + w, y1, hz}, f);
    }
    b.color(kTrim);
    for (float x : {-hw + 0.5f, hw - 0.5f}) {
        b.hexahedron({glm::vec3(x - 0.07f, 0, -0.75f), glm::vec3(x + 0.07f, 0, -0.75f), glm::vec3(x + 0.07f, 0, -0.55f),
                      glm::vec3(x - 0.07f, 0, -0.55f), glm::vec3(x - 0.07f, y1, -0.1f), glm::vec3(x + 0.07f, y1, -0.1f),
                      glm::vec3(x + 0.07f, y1, 0.1f), glm::vec3(x - 0.07f, y1, 0.1f)});
        b.hexahedron({glm::vec3(x - 0.07f, 0, 0.55f), glm::vec3(x + 0.07f, 0, 0.55f), glm::vec3(x + 0.07f, 0, 0.75f),
                      glm::vec3(x - 0.07f, 0, 0.75f), glm::vec3(x - 0.07f, y1, -0.1f), glm::vec3(x + 0.07f, y1, -0.1f),
                      glm::vec3(x + 0.07f, y1, 0.1f), glm::vec3(x - 0.07f, y1, 0.1f)});
    }
    b.color({1.0f, 0.7f, 0.1f});
    for (float x : {-hw + 0.3f, hw - 0.3f}) b.box({x - 0.18f, y1, -0.14f}, {x + 0.18f, y1 + 0.3f, 0.14f});
    return b.build();
}

// A road block one lane wide that ends the run, so it must read at a glance: a
// concrete barrier narrowing upward, painted in broad red and white bands on
// both long faces, on a dark foot, with an amber lamp on each end.
Mesh makeBarrier() {
    MeshBuilder b("barrier");
    const float hw = 2.5f, h = 2.2f, foot = 0.25f, zb = 0.6f, zt = 0.36f;
    const int bands = 5;
    const float w = 2 * hw / float(bands);
    b.color({0.25f, 0.25f, 0.28f});
    b.box({-hw, 0, -zb}, {hw, foot, zb});
    for (int i = 0; i < bands; ++i) {
        const float x0 = -hw + w * float(i), x1 = x0 + w;
        Faces f = faces(i % 2 == 0 ? Color{0.93f, 0.16f, 0.13f} : kKerbWhite);
        f[MeshBuilder::yMax] = kConcrete;
        b.hexahedron({glm::vec3(x0, foot, -zb), glm::vec3(x1, foot, -zb), glm::vec3(x1, foot, zb), glm::vec3(x0, foot, zb),
                      glm::vec3(x0, h, -zt), glm::vec3(x1, h, -zt), glm::vec3(x1, h, zt), glm::vec3(x0, h, zt)},
                     f);
    }
    b.color({1.0f, 0.72f, 0.12f, 0.0f});
    for (float x : {-hw + 0.35f, hw - 0.35f}) b.box({x - 0.22f, h, -0.2f}, {x + 0.22f, h + 0.32f, 0.2f});
    return b.build();
}

// An arch over the whole road (pillars outside the kerbs) with a banner;
// `finish` makes it chequered, otherwise green with a white band.
Mesh makeGate(const char* name, bool finish) {
    MeshBuilder b(name);
    // The banner hangs above the chase camera's height (15 over the road), so the
    // camera passes under it instead of sweeping it down across the car.
    const float x = 12.6f, p = 0.7f, top = 19.0f, y0 = 16.4f, hz = 0.35f;
    const glm::vec3 up(0, 1, 0);
    // Pillars in two-colour bands.
    const Color a = finish ? Color{0.1f, 0.1f, 0.12f} : Color{0.15f, 0.7f, 0.3f};
    for (float side : {-1.0f, 1.0f}) {
        for (int i = 0; i < 8; ++i) {
            const float ya = top * float(i) / 8.0f, yb = top * float(i + 1) / 8.0f;
            b.color(i % 2 == 0 ? a : kKerbWhite);
            b.box({side * x - p, ya, -p}, {side * x + p, yb, p});
        }
    }
    // The banner: a cell pattern on its two big faces, plain elsewhere.
    const int cols = finish ? 24 : 1;
    const std::vector<float> rows = finish ? std::vector<float>{1.15f, 1.15f} : std::vector<float>{0.9f, 0.5f, 0.9f};
    auto paint = [&](int r, int c) {
        if (finish) return (r + c) % 2 == 0 ? Color{0.08f, 0.08f, 0.1f} : kKerbWhite;
        return r == 1 ? kKerbWhite : Color{0.15f, 0.75f, 0.3f};
    };
    const float span = 2 * (x - p), hx = x - p;
    panel(b, {-hx, y0, -hz}, {1, 0, 0}, up, even(span, cols), rows, paint);
    panel(b, {hx, y0, hz}, {-1, 0, 0}, up, even(span, cols), rows,
          [&](int r, int c) { return paint(r, cols - 1 - c); });
    const float y1 = y0 + (finish ? 2.3f : 2.3f);
    b.color(finish ? Color{0.08f, 0.08f, 0.1f} : Color{0.12f, 0.6f, 0.25f});
    b.quad({-hx, y1, -hz}, {hx, y1, -hz}, {hx, y1, hz}, {-hx, y1, hz});
    b.quad({hx, y0, -hz}, {-hx, y0, -hz}, {-hx, y0, hz}, {hx, y0, hz});
    // Lamps along the top.
    b.color({1.0f, 0.85f, 0.2f});
    for (int i = 0; i < 7; ++i) {
        const float lx = -hx + span * (float(i) + 0.5f) / 7.0f;
        b.box({lx - 0.25f, y1, -0.25f}, {lx + 0.25f, y1 + 0.45f, 0.25f});
    }
    return b.build();
}

// A flat pad 5 wide and 8 long (z -4..4) with three chevrons pointing ahead.
Mesh makeBoostPad() {
    MeshBuilder b("boost_pad");
    const float hw = 2.5f, hl = 4.0f, h = 0.08f;
    Faces f = faces({0.1f, 0.28f, 0.75f});
    f[MeshBuilder::yMax] = {0.12f, 0.35f, 0.95f};
    b.box({-hw, 0, -hl}, {hw, h, hl}, f);
    const float y = h + 0.04f, width = 1.1f;
    for (int i = 0; i < 3; ++i) {
        const float tip = -hl + 2.6f + 2.5f * float(i), back = tip - 1.4f;
        b.color(i == 1 ? Color{1.0f, 0.85f, 0.1f} : Color{0.3f, 0.95f, 1.0f});
        for (float side : {-1.0f, 1.0f}) {
            // One arm of the chevron: from the tip down to the back corner.
            const glm::vec3 t0(0, y, tip), t1(0, y, tip - width), c0(side * (hw - 0.5f), y, back),
                c1(side * (hw - 0.5f), y, back - width);
            b.quadFacing(t1, c1, c0, t0, {0, 1, 0});
        }
    }
    return b.build();
}

// A street lamp 7 high, its arm reaching toward -x (turn it to face the road).
Mesh makeLampPost() {
    MeshBuilder b("lamp_post");
    b.color({0.3f, 0.33f, 0.4f});
    b.cylinder({0, 0, 0}, {0, 0.6f, 0}, 0.28f, 0.2f, 8);
    b.cylinder({0, 0.6f, 0}, {0, 7.0f, 0}, 0.13f, 0.1f, 8);
    b.box({-2.2f, 6.85f, -0.08f}, {0.05f, 7.0f, 0.08f});
    b.box({-2.6f, 6.7f, -0.25f}, {-1.8f, 6.95f, 0.25f});
    b.color({1.0f, 0.95f, 0.7f, 0.0f});
    b.box({-2.5f, 6.62f, -0.2f}, {-1.9f, 6.7f, 0.2f});
    return b.build();
}

// A round tree: a trunk and two stacked cones of leaves, about 6 high.
Mesh makeTree() {
    MeshBuilder b("tree");
    b.color({0.5f, 0.33f, 0.2f});
    b.cylinder({0, 0, 0}, {0, 1.8f, 0}, 0.3f, 0.24f, 7);
    b.color({0.3f, 0.68f, 0.3f});
    b.cylinder({0, 1.5f, 0}, {0, 4.5f, 0}, 2.0f, 0.6f, 8);
    b.color({0.38f, 0.78f, 0.34f});
    b.cylinder({0, 3.6f, 0}, {0, 6.2f, 0}, 1.45f, 0.0f, 8);
    return b.build();
}

// A desert butte, about 24 high on a 16 wide foot: stacked layers of rock that
// narrow upward, each a band of red, rust or sand, with a flat top. Its faces
// are uneven (eight sides of varying reach), so two turned copies differ.
Mesh makeMesa() {
    MeshBuilder b("mesa");
    struct Layer {
        float y0, y1, r0, r1;
        Color c;
    };
    const Layer layers[] = {
        {0.0f, 3.0f, 8.0f, 7.0f, {0.78f, 0.45f, 0.3f}},  {3.0f, 8.0f, 7.0f, 6.2f, {0.88f, 0.56f, 0.36f}},
        {8.0f, 9.5f, 6.2f, 6.0f, {0.95f, 0.78f, 0.55f}}, {9.5f, 16.0f, 6.0f, 5.0f, {0.82f, 0.42f, 0.28f}},
        {16.0f, 17.2f, 5.0f, 4.9f, {0.96f, 0.8f, 0.58f}}, {17.2f, 23.5f, 4.9f, 4.1f, {0.72f, 0.36f, 0.25f}},
    };
    const int sidesN = 8;
    auto reach = [&](int k) { return 0.82f + 0.3f * hash01(uint32_t(k) * 13u + 3u); };
    auto at = [&](int k, float r, float y) {
        const float a = 6.2831853f * float(k) / float(sidesN);
        return glm::vec3(std::cos(a) * r * reach(k), y, std::sin(a) * r * reach(k) * 0.8f);
    };
    for (const Layer& l : layers) {
        b.color(l.c);
        for (int k = 0; k < sidesN; ++k) {
            const int n = (k + 1) % sidesN;
            const glm::vec3 p0 = at(k, l.r0, l.y0), p1 = at(n, l.r0, l.y0), p2 = at(n, l.r1, l.y1), p3 = at(k, l.r1, l.y1);
            const glm::vec3 mid = (p0 + p1 + p2 + p3) * 0.25f;
            b.quadFacing(p0, p1, p2, p3, glm::vec3(mid.x, 0.0f, mid.z));
        }
    }
    // The flat top.
    const Layer& top = layers[std::size(layers) - 1];
    b.color({0.86f, 0.6f, 0.4f});
    const glm::vec3 c(0, top.y1, 0);
    for (int k = 0; k < sidesN; ++k)
        b.triangleFacing(c, at(k, top.r1, top.y1), at((k + 1) % sidesN, top.r1, top.y1), {0, 1, 0});
    return b.build();
}

// A saguaro, about 5 high: a ribbed trunk with two arms bent upward.
Mesh makeCactus() {
    MeshBuilder b("cactus");
    b.color({0.3f, 0.62f, 0.32f});
    b.cylinder({0, 0, 0}, {0, 4.6f, 0}, 0.45f, 0.4f, 6);
    b.cylinder({0, 4.6f, 0}, {0, 5.0f, 0}, 0.4f, 0.15f, 6);
    b.color({0.34f, 0.68f, 0.36f});
    b.cylinder({0.3f, 1.9f, 0}, {1.2f, 1.9f, 0}, 0.26f, 0.26f, 6);
    b.cylinder({1.2f, 1.75f, 0}, {1.2f, 3.5f, 0}, 0.28f, 0.22f, 6);
    b.cylinder({-0.3f, 2.6f, 0}, {-1.0f, 2.6f, 0}, 0.24f, 0.24f, 6);
    b.cylinder({-1.0f, 2.45f, 0}, {-1.0f, 3.9f, 0}, 0.26f, 0.2f, 6);
    return b.build();
}

// A round shrub, about 2 high, in two greens with a flower-dotted crown.
Mesh makeBush() {
    MeshBuilder b("bush");
    b.color({0.32f, 0.6f, 0.28f});
    b.cylinder({0, 0, 0}, {0, 1.2f, 0}, 1.3f, 1.5f, 7);
    b.color({0.4f, 0.72f, 0.32f});
    b.cylinder({0, 1.2f, 0}, {0, 2.1f, 0}, 1.5f, 0.5f, 7);
    b.color({1.0f, 0.85f, 0.35f});
    for (int k = 0; k < 5; ++k) {
        const float a = 6.2831853f * float(k) / 5.0f + 0.4f;
        const glm::vec3 p(std::cos(a) * 1.05f, 1.55f, std::sin(a) * 1.05f);
        b.box(p - glm::vec3(0.16f), p + glm::vec3(0.16f));
    }
    return b.build();
}

// ---- the catalogue --------------------------------------------------------------

struct Entry {
    const char* name;
    Mesh (*make)();
    const MeshLibrary::CarLayout* layout = nullptr;
};

const MeshLibrary::CarLayout kLayouts[] = {layoutOf(kSports), layoutOf(kMuscle), layoutOf(kPickup), layoutOf(kBuggy),
                                           layoutOf(kSuper),  layoutOf(kTraffic), layoutOf(kPolice)};

const std::vector<Entry>& catalogue() {
    static const std::vector<Entry> entries{
        {"box", makeBox},
        {"cylinder", makeCylinder},
        {"plane", makePlane},
        {"wedge", makeWedge},
        {"ramp", makeRamp},
        {"wheel", makeWheel},
        {"car_sports", makeSports, &kLayouts[0]},
        {"car_muscle", makeMuscle, &kLayouts[1]},
        {"car_pickup", makePickup, &kLayouts[2]},
        {"car_buggy", makeBuggy, &kLayouts[3]},
        {"car_super", makeSuper, &kLayouts[4]},
        {"car_traffic", makeTraffic, &kLayouts[5]},
        {"car_police", makePolice, &kLayouts[6]},
        {"bus", makeBus, &kBusLayout},
        {"road", [] { return makeRoad("road", MeshLibrary::roadTileLength); }},
        {"road_short", [] { return makeRoad("road_short", MeshLibrary::roadShortTileLength); }},
        {"road_country", [] { return makeRoad("road_country", MeshLibrary::roadTileLength, kGrassVerge); }},
        {"road_country_short", [] { return makeRoad("road_country_short", MeshLibrary::roadShortTileLength, kGrassVerge); }},
        {"road_plaza", [] { return makeRoad("road_plaza", MeshLibrary::roadTileLength, kPlaza); }},
        {"road_plaza_short", [] { return makeRoad("road_plaza_short", MeshLibrary::roadShortTileLength, kPlaza); }},
        {"road_desert", [] { return makeRoad("road_desert", MeshLibrary::roadTileLength, kSandVerge); }},
        {"road_desert_short", [] { return makeRoad("road_desert_short", MeshLibrary::roadShortTileLength, kSandVerge); }},
        {"mesa", makeMesa},
        {"cactus", makeCactus},
        {"bush", makeBush},
        {"tunnel", makeTunnel},
        {"building_tower", makeTower},
        {"building_block", makeBlock},
        {"building_shop", makeShop},
        {"building_apartment", makeApartment},
        {"rock", makeRock},
        {"board", makeBoard},
        {"barrier", makeBarrier},
        {"gate_start", [] { return makeGate("gate_start", false); }},
        {"gate_finish", [] { return makeGate("gate_finish", true); }},
        {"boost_pad", makeBoostPad},
        {"lamp_post", makeLampPost},
        {"tree", makeTree},
    };
    return entries;
}

const Entry* catalogueEntry(std::string_view name) {
    for (const Entry& e : catalogue())
        if (name == e.name) return &e;
    return nullptr;
}

} // namespace

const Mesh* MeshLibrary::builtIn(std::string_view name) {
    // Built once, on first use, and kept for the whole run: every World shares them.
    static std::map<std::string, std::unique_ptr<Mesh>, std::less<>> built;
    if (auto it = built.find(name); it != built.end()) return it->second.get();
    const Entry* e = catalogueEntry(name);
    if (!e) return nullptr;
    auto mesh = std::make_unique<Mesh>(e->make());
    const Mesh* out = mesh.get();
    built.emplace(std::string(name), std::move(mesh));
    return out;
}

const std::vector<std::string>& MeshLibrary::builtInNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Entry& e : catalogue()) n.emplace_back(e.name);
        std::sort(n.begin(), n.end());
        return n;
    }();
    return names;
}

const Mesh& MeshLibrary::fallback() {
    static const Mesh mesh = makeFallback();
    return mesh;
}

const MeshLibrary::CarLayout* MeshLibrary::carLayout(std::string_view name) {
    const Entry* e = catalogueEntry(name);
    return e ? e->layout : nullptr;
}

const Mesh* MeshLibrary::find(std::string_view name) {
    if (name.empty()) return nullptr;
    if (auto it = added_.find(name); it != added_.end()) return it->second.get();
    if (const Mesh* m = builtIn(name)) return m;
    if (reported_.insert(std::string(name)).second)
        Log::error("render", "no mesh named \"" + std::string(name) + "\"; showing the fallback mesh");
    return &fallback();
}

bool MeshLibrary::has(std::string_view name) const {
    return !name.empty() && (added_.count(name) > 0 || catalogueEntry(name) != nullptr);
}

std::vector<std::string> MeshLibrary::names() const {
    std::vector<std::string> out = builtInNames();
    for (const auto& [name, mesh] : added_)
        if (!catalogueEntry(name)) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

void MeshLibrary::add(Mesh mesh) {
    std::string name = mesh.name();
    added_.insert_or_assign(std::move(name), std::make_unique<Mesh>(std::move(mesh)));
}

} // namespace lw
