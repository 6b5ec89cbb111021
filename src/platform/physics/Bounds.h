#pragma once
// An axis-aligned box in world space: what the broadphase sorts and what
// Collider::bounds() reports.
#include <glm/glm.hpp>

namespace lw {

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    static Bounds fromCenterExtents(const glm::vec3& center, const glm::vec3& extents) {
        return {center - extents, center + extents};
    }
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
    glm::vec3 size() const { return max - min; }

    // Touching counts: a car resting exactly on a ramp's edge is in contact.
    bool overlaps(const Bounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
    bool contains(const glm::vec3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
};

} // namespace lw
