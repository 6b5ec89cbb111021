#pragma once
// Moves an upright capsule by explicit steps (a walker, not a body). It stands
// on the ground plane y = 0 and on the tops of solid (non-trigger) colliders
// beneath it, climbs ledges up to stepOffset, and cannot fall through the
// ground or through a collider's top however far it moves in one call.
// Sideways it is not blocked by colliders. The capsule ignores rotation and
// scale: `center` is an offset from the object's world position.
#include "platform/core/ComponentType.h"

#include <glm/glm.hpp>

namespace lw {

class CharacterController : public Component {
public:
    glm::vec3 center{0.0f};
    float height = 2.0f;
    float radius = 0.5f;
    float stepOffset = 0.3f;
    float skinWidth = 0.08f; // feet this close above a support still stand on it

    static void declare(TypeBuilder<CharacterController>& t);

    // Moves by a world-space displacement; afterwards isGrounded() tells whether
    // this move ended standing on something.
    void move(const glm::vec3& delta);
    bool isGrounded() const { return grounded_; }

private:
    float supportBelow(const glm::vec3& feet, float top, float bottom) const;
    bool grounded_ = false;
};

} // namespace lw
