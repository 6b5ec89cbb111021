#pragma once
// A simple walker on the platform's character controller: sideways input and
// a jump while on the ground, gravity always. The inputs are shared by every
// walker; nothing in the game sets them, so walkers just stand on the ground.
#include "platform/core/Engine.h"

class CharacterMovement : public lw::Component {
public:
    static inline float horizontal = 0.0f;
    static inline bool jump = false;

    float speed = 1.0f;
    float jumpSpeed = 8.0f;
    float gravity = 20.0f;

    void onFrame() override;

    const glm::vec3& velocity() const { return moveDirection; }

    static void declare(lw::TypeBuilder<CharacterMovement>& t);

private:
    glm::vec3 moveDirection{0.0f};
};
