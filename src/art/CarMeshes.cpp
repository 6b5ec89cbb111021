#include "art/CarMeshes.h"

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

CarMeshes::Layout layoutOf(const CarSpec& s) {
    CarMeshes::Layout l;
    l.wheelRadius = s.wheelRadius;
    const float y = s.wheelRadius;
    l.wheels = {glm::vec3(-s.track, y, s.wheelFront), glm::vec3(s.track, y, s.wheelFront),
                glm::vec3(-s.track, y, s.wheelRear), glm::vec3(s.track, y, s.wheelRear)};
    return l;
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

const CarMeshes::Layout kBusLayout{0.6f,
                                        {glm::vec3(-1.3f, 0.6f, 4.0f), glm::vec3(1.3f, 0.6f, 4.0f),
                                         glm::vec3(-1.3f, 0.6f, -3.6f), glm::vec3(1.3f, 0.6f, -3.6f)}};

// Radius 0.5, axle along x, 0.4 wide: a dark tyre with a light hub of six
// segments in two tones, so a spinning wheel is seen to spin.
Mesh makeWheel() {
    MeshBuilder b("wheel");
    const float r = CarMeshes::wheelMeshRadius, half = 0.2f;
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

const CarMeshes::Layout kLayouts[] = {layoutOf(kSports), layoutOf(kMuscle), layoutOf(kPickup), layoutOf(kBuggy),
                                      layoutOf(kSuper),  layoutOf(kTraffic), layoutOf(kPolice)};

struct Vehicle {
    std::string_view name;
    const CarMeshes::Layout* layout;
};
const Vehicle kVehicles[] = {{"car_sports", &kLayouts[0]}, {"car_muscle", &kLayouts[1]}, {"car_pickup", &kLayouts[2]},
                             {"car_buggy", &kLayouts[3]},  {"car_super", &kLayouts[4]},  {"car_traffic", &kLayouts[5]},
                             {"car_police", &kLayouts[6]}, {"bus", &kBusLayout}};

[[maybe_unused]] const bool registered = lw::MeshLibrary::registerBuiltIns({
    {"wheel", makeWheel},
    {"car_sports", makeSports},
    {"car_muscle", makeMuscle},
    {"car_pickup", makePickup},
    {"car_buggy", makeBuggy},
    {"car_super", makeSuper},
    {"car_traffic", makeTraffic},
    {"car_police", makePolice},
    {"bus", makeBus},
});

} // namespace
} // namespace art

const CarMeshes::Layout* CarMeshes::layout(std::string_view name) {
    for (const art::Vehicle& v : art::kVehicles)
        if (v.name == name) return v.layout;
    return nullptr;
}
