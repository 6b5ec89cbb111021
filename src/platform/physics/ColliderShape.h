#pragma once
// A collider's shape placed in world space: an oriented box or a sphere. The
// physics world keeps one per collider and runs the exact overlap and ray tests
// on it once the broadphase has found a candidate.
#include "platform/physics/Bounds.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace lw {

struct ColliderShape {
    enum class Kind { Box, Sphere };

    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::mat3 axes{1.0f};     // box: columns are its local x, y, z in world space
    glm::vec3 halfSize{0.0f}; // box
    float radius = 0.0f;      // sphere
    Bounds bounds;
    bool aligned = false;     // a box along the world axes (to rounding): its bounds are the box

    static ColliderShape box(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfSize);
    static ColliderShape sphere(const glm::vec3& center, float radius);

    bool overlaps(const ColliderShape& other) const;

    // The distance at which a ray (unit direction) enters the shape, within
    // maxDistance. A ray that starts inside the shape does not hit it, so a car's
    // rays are not stopped by the road box it sits in; a ray starting on the
    // surface and heading in hits at distance 0.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, float* distance,
                 glm::vec3* normal) const;

    glm::vec3 closestPoint(const glm::vec3& p) const;
};

// Whether two shapes met while each moved in a straight line by its `motion`
// over one step, ending where they are now (their rotations held at the end
// ones). On a meeting, *entry is the fraction of the step (0 to 1) at which
// they first touched. Touching counts, as in overlaps(). This is what catches
// a fast car crossing a thin trigger in one long frame.
bool sweptOverlap(const ColliderShape& a, const glm::vec3& motionA, const ColliderShape& b,
                  const glm::vec3& motionB, float* entry);

// Entry distance of a ray into an axis-aligned box, or false. Unlike the shape
// test, a ray starting inside enters at 0: the broadphase uses it to keep
// candidates, not to report hits.
bool rayEntersBounds(const Bounds& b, const glm::vec3& origin, const glm::vec3& inverseDirection,
                     float maxDistance, float* entry);

} // namespace lw
