#include "platform/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lw {

namespace {
// Rays that start this close outside a surface (or this far inside it) still
// count as starting on it: transforms composed through a parent chain put a car
// "on" the road only to within float rounding.
constexpr float kSurfaceTolerance = 1e-4f;
constexpr float kInf = std::numeric_limits<float>::infinity();
} // namespace

ColliderShape ColliderShape::box(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfSize) {
    ColliderShape s;
    s.kind = Kind::Box;
    s.center = center;
    s.axes = glm::mat3_cast(rotation);
    s.halfSize = glm::abs(halfSize);
    // World extents of the oriented box: each axis contributes |axis| * half.
    const glm::mat3& a = s.axes;
    const glm::vec3 e = glm::abs(a[0]) * s.halfSize.x + glm::abs(a[1]) * s.halfSize.y + glm::abs(a[2]) * s.halfSize.z;
    s.bounds = Bounds::fromCenterExtents(center, e);
    // Straight track pieces and cars driving along it are turned by 0 or 180
    // degrees, which a quaternion gives only to within rounding.
    auto alongAnAxis = [](const glm::vec3& v) {
        const glm::vec3 m = glm::abs(v);
        return int(m.x > 1e-6f) + int(m.y > 1e-6f) + int(m.z > 1e-6f) == 1;
    };
    s.aligned = alongAnAxis(a[0]) && alongAnAxis(a[1]) && alongAnAxis(a[2]);
    return s;
}

ColliderShape ColliderShape::sphere(const glm::vec3& center, float radius) {
    ColliderShape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = std::abs(radius);
    s.bounds = Bounds::fromCenterExtents(center, glm::vec3(s.radius));
    return s;
}

glm::vec3 ColliderShape::closestPoint(const glm::vec3& p) const {
    if (kind == Kind::Sphere) {
        const glm::vec3 d = p - center;
        const float len = glm::length(d);
        return len <= radius ? p : center + d * (radius / len);
    }
    const glm::vec3 local = glm::transpose(axes) * (p - center);
    return center + axes * glm::clamp(local, -halfSize, halfSize);
}

namespace {

// b's axes in a's frame (r), and their sizes padded by a little (absR) so that
// near-parallel edge axes do not produce false separations.
void relativeAxes(const ColliderShape& a, const ColliderShape& b, float r[3][3], float absR[3][3]) {
    constexpr float eps = 1e-6f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]) + eps;
        }
}

bool boxBox(const ColliderShape& a, const ColliderShape& b) {
    // Separating axis test: the 3 + 3 face normals and the 9 edge cross products.
    float r[3][3], absR[3][3];
    relativeAxes(a, b, r, absR);
    const glm::vec3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};
    const glm::vec3& ha = a.halfSize;
    const glm::vec3& hb = b.halfSize;

    for (int i = 0; i < 3; ++i) {
        const float ra = ha[i];
        const float rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
        if (std::abs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
        const float rb = hb[j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + rb) return false;
    }
    // Axis a_i x b_j for each pair.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            const float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            const float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(dist) > ra + rb) return false;
        }
    }
    return true;
}

bool boxSphere(const ColliderShape& box, const ColliderShape& sphere) {
    const glm::vec3 d = box.closestPoint(sphere.center) - sphere.center;
    return glm::dot(d, d) <= sphere.radius * sphere.radius;
}

} // namespace

bool ColliderShape::overlaps(const ColliderShape& o) const {
    if (!bounds.overlaps(o.bounds)) return false;
    if (kind == Kind::Sphere && o.kind == Kind::Sphere) {
        const glm::vec3 d = o.center - center;
        const float r = radius + o.radius;
        return glm::dot(d, d) <= r * r;
    }
    if (kind == Kind::Box && o.kind == Kind::Box) return boxBox(*this, o);
    return kind == Kind::Box ? boxSphere(*this, o) : boxSphere(o, *this);
}

namespace {

// Narrows [t0, t1] to the part of the step in which a separation along one
// axis, p0 + t v, stays within the shapes' combined reach r on that axis.
inline bool narrow(float p0, float v, float r, float& t0, float& t1) {
    if (v == 0.0f) return std::abs(p0) <= r;
    float a = (-r - p0) / v, b = (r - p0) / v;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return t0 <= t1;
}

// Two boxes, b moving by w relative to a, b's centre at a's + d0 at the start.
// The axes that separate two boxes at rest (see boxBox) are the same at every
// instant, since neither turns: the boxes meet when the times at which no axis
// separates them, one interval per axis, have a common part within the step.
bool sweptBoxBox(const ColliderShape& a, const ColliderShape& b, const glm::vec3& d0, const glm::vec3& w,
                 float* entry) {
    float r[3][3], absR[3][3];
    relativeAxes(a, b, r, absR);
    const float D[3] = {glm::dot(d0, a.axes[0]), glm::dot(d0, a.axes[1]), glm::dot(d0, a.axes[2])};
    const float W[3] = {glm::dot(w, a.axes[0]), glm::dot(w, a.axes[1]), glm::dot(w, a.axes[2])};
    const glm::vec3& ha = a.halfSize;
    const glm::vec3& hb = b.halfSize;
    float t0 = 0.0f, t1 = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
        if (!narrow(D[i], W[i], ha[i] + rb, t0, t1)) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
        const float p = D[0] * r[0][j] + D[1] * r[1][j] + D[2] * r[2][j];
        const float v = W[0] * r[0][j] + W[1] * r[1][j] + W[2] * r[2][j];
        if (!narrow(p, v, ra + hb[j], t0, t1)) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            // Nearly parallel edges give an axis of nearly no length, whose
            // intervals are rounding noise; the face axes cover that case.
            if (std::abs(r[i][j]) > 1.0f - 1e-6f) continue;
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            const float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            const float p = D[i2] * r[i1][j] - D[i1] * r[i2][j];
            const float v = W[i2] * r[i1][j] - W[i1] * r[i2][j];
            if (!narrow(p, v, ra + rb, t0, t1)) return false;
        }
    }
    *entry = t0;
    return true;
}

// A sphere whose centre starts at `start` from the box's centre and moves by w.
// Its squared distance to the box is convex along the straight path, so the
// nearest approach is found by a golden-section search and the first touch by
// halving the interval before it.
bool sweptBoxSphere(const ColliderShape& box, const glm::vec3& start, const glm::vec3& w, float radius,
                    float* entry) {
    const glm::mat3 toLocal = glm::transpose(box.axes);
    const glm::vec3 q0 = toLocal * start, qw = toLocal * w;
    const float r2 = radius * radius;
    auto distance2 = [&](float t) {
        const glm::vec3 outside = glm::max(glm::abs(q0 + qw * t) - box.halfSize, glm::vec3(0.0f));
        return glm::dot(outside, outside);
    };
    if (distance2(0.0f) <= r2) {
        *entry = 0.0f;
        return true;
    }
    constexpr float golden = 0.618034f;
    float lo = 0.0f, hi = 1.0f;
    float m1 = hi - golden * (hi - lo), m2 = lo + golden * (hi - lo);
    float f1 = distance2(m1), f2 = distance2(m2);
    for (int i = 0; i < 40 && f1 > r2 && f2 > r2; ++i) {
        if (f1 < f2) {
            hi = m2;
            m2 = m1;
            f2 = f1;
            m1 = hi - golden * (hi - lo);
            f1 = distance2(m1);
        } else {
            lo = m1;
            m1 = m2;
            f1 = f2;
            m2 = lo + golden * (hi - lo);
            f2 = distance2(m2);
        }
    }
    float inside;
    if (f1 <= r2) inside = m1;
    else if (f2 <= r2) inside = m2;
    else if (distance2(1.0f) <= r2) inside = 1.0f;
    else return false;
    float outside = 0.0f; // distance2 is above r2 here and at or below it at `inside`
    for (int i = 0; i < 30; ++i) {
        const float mid = 0.5f * (outside + inside);
        (distance2(mid) <= r2 ? inside : outside) = mid;
    }
    *entry = inside;
    return true;
}

} // namespace

bool sweptOverlap(const ColliderShape& a, const glm::vec3& motionA, const ColliderShape& b,
                  const glm::vec3& motionB, float* entry) {
    // Everything relative to a: b starts at d0 from it and moves by w.
    const glm::vec3 d0 = (b.center - motionB) - (a.center - motionA);
    const glm::vec3 w = motionB - motionA;
    // First the bounds, which hold each shape whatever its kind: most
    // candidates of a sweep never share a moment there.
    {
        float t0 = 0.0f, t1 = 1.0f;
        const glm::vec3 bd0 = (b.bounds.center() - motionB) - (a.bounds.center() - motionA);
        const glm::vec3 reach = a.bounds.extents() + b.bounds.extents();
        for (int i = 0; i < 3; ++i)
            if (!narrow(bd0[i], w[i], reach[i], t0, t1)) return false;
        // Two boxes along the world axes are their bounds: that was the whole test.
        if (a.aligned && b.aligned) {
            *entry = t0;
            return true;
        }
    }
    if (a.kind == ColliderShape::Kind::Box && b.kind == ColliderShape::Kind::Box) return sweptBoxBox(a, b, d0, w, entry);
    if (a.kind == ColliderShape::Kind::Box) return sweptBoxSphere(a, d0, w, b.radius, entry);
    if (b.kind == ColliderShape::Kind::Box) return sweptBoxSphere(b, -d0, -w, a.radius, entry);
    // Two spheres: the first root of |d0 + t w| = r within the step.
    const float r = a.radius + b.radius;
    const float c = glm::dot(d0, d0) - r * r;
    if (c <= 0.0f) {
        *entry = 0.0f;
        return true;
    }
    const float ww = glm::dot(w, w), dw = glm::dot(d0, w);
    if (ww == 0.0f || dw >= 0.0f) return false; // still, or moving apart
    const float disc = dw * dw - ww * c;
    if (disc < 0.0f) return false;
    const float t = (-dw - std::sqrt(disc)) / ww;
    if (t > 1.0f) return false;
    *entry = std::max(t, 0.0f);
    return true;
}

bool ColliderShape::raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, float* distance,
                            glm::vec3* normal) const {
    if (kind == Kind::Sphere) {
        const glm::vec3 m = origin - center;
        const float b = glm::dot(m, dir);
        const float c = glm::dot(m, m) - radius * radius;
        const float disc = b * b - c;
        if (disc < 0) return false;
        const float t = -b - std::sqrt(disc);
        if (t < -kSurfaceTolerance) return false; // starts inside, or the sphere is behind
        const float hitT = std::max(t, 0.0f);
        if (hitT > maxDistance) return false;
        const glm::vec3 p = origin + dir * hitT;
        *distance = hitT;
        const glm::vec3 n = p - center;
        const float len = glm::length(n);
        *normal = len > 0 ? n / len : -dir;
        return true;
    }
    // Slabs in the box's own frame.
    const glm::mat3 toLocal = glm::transpose(axes);
    const glm::vec3 o = toLocal * (origin - center);
    const glm::vec3 d = toLocal * dir;
    float tNear = -kInf, tFar = kInf;
    int nearAxis = -1;
    float nearSign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > halfSize[i]) return false;
            continue;
        }
        float t1 = (-halfSize[i] - o[i]) / d[i];
        float t2 = (halfSize[i] - o[i]) / d[i];
        float sign = -1; // entering through the -axis face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = i;
            nearSign = sign;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (nearAxis < 0 || tNear < -kSurfaceTolerance || tFar < 0) return false;
    const float hitT = std::max(tNear, 0.0f);
    if (hitT > maxDistance) return false;
    *distance = hitT;
    *normal = axes[nearAxis] * nearSign;
    return true;
}

bool rayEntersBounds(const Bounds& b, const glm::vec3& origin, const glm::vec3& inv, float maxDistance,
                     float* entry) {
    float tNear = 0.0f, tFar = maxDistance;
    for (int i = 0; i < 3; ++i) {
        if (std::isinf(inv[i])) {
            if (origin[i] < b.min[i] || origin[i] > b.max[i]) return false;
            continue;
        }
        float t1 = (b.min[i] - origin[i]) * inv[i];
        float t2 = (b.max[i] - origin[i]) * inv[i];
        if (t1 > t2) std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    *entry = tNear;
    return true;
}

} // namespace lw
