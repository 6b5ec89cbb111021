/*
 * Computes, for one point, how far it lies from an icon's outline. iconDistance selects the shape
 * and builds it from a few distance primitives, joining parts by the smaller distance and cutting
 * holes by the larger of one distance and the other negated. Nothing is stored between calls, so
 * points can be evaluated in any order.
 */
#include "platform/render/IconShapes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace lw {

namespace {

using glm::vec2;
constexpr float pi = 3.14159265358979f;

float circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

// `half` includes the rounded corners: the box is shrunk by r and the result grown back by it. The
// first term measures outside the shrunken box, the second inside. With half 0.18 and r 0.04, a
// point 0.2 to the side gives 0.06 - 0.04 = 0.02.
float roundBox(vec2 p, vec2 c, vec2 half, float r) {
    const vec2 q = glm::abs(p - c) - half + r;
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float capsule(vec2 p, vec2 a, vec2 b, float r) {
    const vec2 pa = p - a, ba = b - a;
    // h is the nearest place along the segment, and clamping it gives the round ends. The two end
    // points must differ, or this divides by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// Any simple polygon, vertices in order.
float polygon(vec2 p, std::initializer_list<vec2> vs) {
    const vec2* v = vs.begin();
    const int n = int(vs.size());
    // d stays a squared distance until the single root at the end.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    // j trails i and starts at the last vertex, so the closing edge is included.
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
        const vec2 e = v[j] - v[i];
        const vec2 w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // The sign flips for each edge crossed by a sideways ray from p. Treating one end of the
        // edge as inclusive and the other as exclusive counts a shared vertex once, and either
        // winding order works.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// A band of half-thickness `th` along a circle, from angle a0 counterclockwise
// over `span` radians, with round ends.
float arc(vec2 p, vec2 c, float radius, float a0, float span, float th) {
    const vec2 q = p - c;
    float rel = std::atan2(q.y, q.x) - a0;
    // Wraps the angle into 0 to 2 pi. With a0 at 100 degrees, a point at 45 degrees gives -55,
    // which becomes 305.
    rel -= std::floor(rel / (2 * pi)) * 2 * pi;
    if (rel <= span) return std::abs(glm::length(q) - radius) - th;
    const vec2 e0 = c + radius * vec2(std::cos(a0), std::sin(a0));
    const vec2 e1 = c + radius * vec2(std::cos(a0 + span), std::sin(a0 + span));
    return std::min(glm::length(p - e0), glm::length(p - e1)) - th;
}

// Mirroring folds the plane into one wedge, so a single edge from tip to notch stands for all ten.
// r is the tip radius and rf the notch radius as a share of it: 0.98 and 0.46 put the notches at
// about 0.45.
float star5(vec2 p, float r, float rf) {
    const vec2 k1(0.809016994375f, -0.587785252292f);
    const vec2 k2(-k1.x, k1.y);
    p.x = std::abs(p.x);
    p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
    p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
    p.x = std::abs(p.x);
    p.y -= r;
    const vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
    const float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
    const float side = p.y * ba.x - p.x * ba.y;
    return glm::length(p - ba * h) * (side < 0.0f ? -1.0f : 1.0f);
}

float unite(float a, float b) { return std::min(a, b); }
float cut(float a, float hole) { return std::max(a, -hole); }
// Rounds the joint where two parts meet (the hand's fingers and palm).
float smoothUnite(float a, float b, float k) {
    // Further apart than k, this is the plain minimum. Where both distances are equal, h is 0.5
    // and the result drops by k / 4, which fills the joint: 0.02 for k = 0.08.
    const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1.0f - h);
}

float speaker(vec2 p) {
    // The box ends at x = -0.44 and the cone starts at -0.5, so they overlap without a seam.
    return unite(roundBox(p, {-0.62f, 0.0f}, {0.18f, 0.24f}, 0.04f),
                 polygon(p, {{-0.5f, 0.24f}, {-0.1f, 0.62f}, {-0.1f, -0.62f}, {-0.5f, -0.24f}}));
}

} // namespace

IconDistance iconDistance(IconShape shape, vec2 p) {
    // Both distances start at infinity, so a shape that sets no detail draws none.
    IconDistance d;
    switch (shape) {
    case IconShape::circle:
        d.body = circle(p, {0, 0}, 0.92f);
        break;
    case IconShape::star:
        // The star's points reach 1 up and 0.81 down: lift it to sit centred.
        d.body = star5(p + vec2(0.0f, 0.09f), 0.98f, 0.46f);
        break;
    case IconShape::coin:
        d.body = circle(p, {0, 0}, 0.92f);
        // A ring from radius 0.59 to 0.73.
        d.detail = std::abs(glm::length(p) - 0.66f) - 0.07f;
        break;
    case IconShape::goldBar:
        d.body = polygon(p, {{-0.95f, -0.42f}, {0.95f, -0.42f}, {0.62f, 0.42f}, {-0.62f, 0.42f}});
        d.detail = polygon(p, {{-0.55f, 0.08f}, {0.55f, 0.08f}, {0.45f, 0.3f}, {-0.45f, 0.3f}});
        break;
    case IconShape::lock: {
        const float body = roundBox(p, {0.0f, -0.35f}, {0.72f, 0.55f}, 0.14f);
        const float shackle = unite(arc(p, {0.0f, 0.3f}, 0.42f, 0.0f, pi, 0.12f),
                                    unite(capsule(p, {-0.42f, 0.3f}, {-0.42f, -0.2f}, 0.12f),
                                          capsule(p, {0.42f, 0.3f}, {0.42f, -0.2f}, 0.12f)));
        const float keyhole = unite(circle(p, {0.0f, -0.25f}, 0.14f),
                                    polygon(p, {{-0.06f, -0.3f}, {0.06f, -0.3f}, {0.11f, -0.6f}, {-0.11f, -0.6f}}));
        // The legs of the shackle end at -0.2, inside the body whose top is at 0.2. The keyhole is
        // cut after the union so that neither part can fill it again.
        d.body = cut(unite(body, shackle), keyhole);
        break;
    }
    case IconShape::hand: {
        // A hand pointing up with the index finger.
        const float finger = capsule(p, {-0.18f, -0.1f}, {-0.18f, 0.78f}, 0.17f);
        const float palm = roundBox(p, {0.12f, -0.42f}, {0.45f, 0.4f}, 0.22f);
        const float knuckles = unite(circle(p, {0.17f, -0.02f}, 0.16f), circle(p, {0.47f, -0.08f}, 0.15f));
        const float thumb = capsule(p, {-0.3f, -0.45f}, {-0.66f, -0.12f}, 0.14f);
        d.body = smoothUnite(smoothUnite(smoothUnite(finger, palm, 0.08f), knuckles, 0.06f), thumb, 0.08f);
        break;
    }
    case IconShape::arrow:
        // Points right; a recipe's rotation turns it.
        d.body = unite(roundBox(p, {-0.3f, 0.0f}, {0.55f, 0.17f}, 0.04f),
                       polygon(p, {{0.95f, 0.0f}, {0.1f, 0.68f}, {0.1f, -0.68f}}));
        break;
    case IconShape::play:
        // Subtracting 0.06 grows the triangle outwards and rounds its corners.
        d.body = polygon(p, {{0.8f, 0.0f}, {-0.55f, 0.78f}, {-0.55f, -0.78f}}) - 0.06f;
        break;
    case IconShape::pause:
        d.body = unite(roundBox(p, {-0.34f, 0.0f}, {0.19f, 0.78f}, 0.06f),
                       roundBox(p, {0.34f, 0.0f}, {0.19f, 0.78f}, 0.06f));
        break;
    case IconShape::home: {
        const float roof = polygon(p, {{0.0f, 0.92f}, {0.98f, 0.02f}, {-0.98f, 0.02f}});
        const float walls = roundBox(p, {0.0f, -0.42f}, {0.64f, 0.5f}, 0.04f);
        const float door = roundBox(p, {0.0f, -0.62f}, {0.17f, 0.32f}, 0.03f);
        // The door reaches down to -0.94, past the walls' bottom at -0.92, so no sliver is left
        // under it.
        d.body = cut(unite(roof, walls), door);
        break;
    }
    case IconShape::retry: {
        // A ring with a gap at the upper right and a head across the gap,
        // pointing counterclockwise.
        const float a0 = 100.0f * pi / 180.0f, gapEnd = 45.0f * pi / 180.0f;
        // The gap runs from 45 to 100 degrees, so the ring spans 360 - 55 = 305 degrees.
        const float ring = arc(p, {0, 0}, 0.6f, a0, 2 * pi - (a0 - gapEnd), 0.14f);
        const vec2 n(std::cos(gapEnd), std::sin(gapEnd));
        const vec2 t(-n.y, n.x);
        const vec2 e = 0.6f * n;
        // n points outwards and t counterclockwise. The tip reaches 0.38 into the gap, and the
        // base sits 0.04 behind the ring's end so the two overlap.
        const float head = polygon(p, {e + t * 0.38f, e - n * 0.34f - t * 0.04f, e + n * 0.34f - t * 0.04f});
        d.body = unite(ring, head);
        break;
    }
    case IconShape::soundOn:
        d.body = unite(speaker(p), unite(arc(p, {-0.1f, 0.0f}, 0.45f, -pi / 4, pi / 2, 0.075f),
                                         arc(p, {-0.1f, 0.0f}, 0.8f, -pi / 4, pi / 2, 0.075f)));
        break;
    case IconShape::soundOff:
        d.body = unite(speaker(p), unite(capsule(p, {0.22f, -0.33f}, {0.82f, 0.33f}, 0.085f),
                                         capsule(p, {0.22f, 0.33f}, {0.82f, -0.33f}, 0.085f)));
        break;
    }
    return d;
}

} // namespace lw
