/*
 * Builds a velocity from the shared inputs, keeps it between frames and moves the controller by
 * it.
 */
#include "driving/CharacterMovement.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/StaticFields.h"
#include "platform/physics/CharacterController.h"

LW_REGISTER_COMPONENT(CharacterMovement);

void CharacterMovement::declare(lw::TypeBuilder<CharacterMovement>& t) {
    LW_FIELD(t, speed).range(0, 1000);
    LW_FIELD(t, jumpSpeed).range(0, 1000);
    LW_FIELD(t, gravity).range(-1000, 1000);
}
LW_STATIC_FIELD(CharacterMovement, horizontal);
LW_STATIC_FIELD(CharacterMovement, jump);

void CharacterMovement::onFrame() {
    lw::CharacterController* controller = get<lw::CharacterController>();
    if (!controller) return;
    const float dt = lw::Time::deltaTime();
    // In the air the last velocity carries on; input cannot steer.
    if (controller->isGrounded()) {
        moveDirection = transform().transformDirection(glm::vec3(horizontal, 0.0f, 0.0f)) * speed;
        if (jump) {
            moveDirection.y = jumpSpeed;
            // The flag is shared: the first grounded walker to run uses up the jump.
            jump = false;
        }
    }
    // With gravity 20, a 0.02 s frame takes 0.4 off y.
    moveDirection.y -= gravity * dt;
    controller->move(moveDirection * dt);
}
