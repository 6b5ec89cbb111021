#pragma once
// What a ray or line test reports about its nearest hit.
#include <glm/glm.hpp>

namespace lw {

class Collider;
class Object;
class Rigidbody;

// Whether a query sees trigger volumes. Ray and line tests see them by default.
enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
    Collider* collider = nullptr;
    Object* object = nullptr;       // the collider's object
    Rigidbody* rigidbody = nullptr; // the body the collider belongs to, if any
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};         // the surface normal at the point, unit length
    float distance = 0.0f;          // from the ray's origin to the point
};

} // namespace lw
