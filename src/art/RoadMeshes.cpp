#include "art/RoadMeshes.h"

#include "art/ArtKit.h"
#include "art/Lanes.h"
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
    const float edge = RoadMeshes::roadHalfWidth, kerbOut = edge + 0.8f, walk = RoadMeshes::sidewalkHalfWidth;
    const float kh = RoadMeshes::kerbHeight, period = RoadMeshes::laneDashPeriod, dash = period * 0.5f;
    const float lineHalf = 0.15f;
    const float divider = Lanes::width * 0.5f; // the marks sit halfway between lane centres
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
    const float length = RoadMeshes::tileLength;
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

[[maybe_unused]] const bool registered = lw::MeshLibrary::registerBuiltIns({
    {"road", [] { return makeRoad("road", RoadMeshes::tileLength); }},
    {"road_short", [] { return makeRoad("road_short", RoadMeshes::shortTileLength); }},
    {"road_country", [] { return makeRoad("road_country", RoadMeshes::tileLength, kGrassVerge); }},
    {"road_country_short", [] { return makeRoad("road_country_short", RoadMeshes::shortTileLength, kGrassVerge); }},
    {"road_plaza", [] { return makeRoad("road_plaza", RoadMeshes::tileLength, kPlaza); }},
    {"road_plaza_short", [] { return makeRoad("road_plaza_short", RoadMeshes::shortTileLength, kPlaza); }},
    {"road_desert", [] { return makeRoad("road_desert", RoadMeshes::tileLength, kSandVerge); }},
    {"road_desert_short", [] { return makeRoad("road_desert_short", RoadMeshes::shortTileLength, kSandVerge); }},
    {"tunnel", makeTunnel},
});

} // namespace
} // namespace art
