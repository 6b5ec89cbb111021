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

bool boxBox(const ColliderShape& a, const ColliderShape& b) {
    // Separating axis test: the 3 + 3 face normals and the 9 edge cross products.
    constexpr float eps = 1e-6f; // keeps near-parallel edge axes from producing false separations
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]) + eps;
        }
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
