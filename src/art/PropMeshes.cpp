#include "art/PropMeshes.h"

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

[[maybe_unused]] const bool registered = lw::MeshLibrary::registerBuiltIns({
    {"ramp", makeRamp},
    {"mesa", makeMesa},
    {"cactus", makeCactus},
    {"bush", makeBush},
    {"rock", makeRock},
    {"board", makeBoard},
    {"barrier", makeBarrier},
    {"gate_start", [] { return makeGate("gate_start", false); }},
    {"gate_finish", [] { return makeGate("gate_finish", true); }},
    {"boost_pad", makeBoostPad},
    {"lamp_post", makeLampPost},
    {"tree", makeTree},
});

} // namespace
} // namespace art
