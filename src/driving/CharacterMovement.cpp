#include "driving/CharacterMovement.h"

#include "platform/physics/CharacterController.h"

LW_REGISTER_COMPONENT(CharacterMovement);
LW_STATIC_FIELD(CharacterMovement, horizontal);
LW_STATIC_FIELD(CharacterMovement, jump);

void CharacterMovement::onFrame() {
    lw::CharacterController* controller = get<lw::CharacterController>();
    if (!controller) return;
    const float dt = lw::Time::deltaTime();
    if (controller->isGrounded()) {
        moveDirection = transform().transformDirection(glm::vec3(horizontal, 0.0f, 0.0f)) * speed;
        if (jump) {
            moveDirection.y = jumpSpeed;
            jump = false;
        }
    }
    moveDirection.y -= gravity * dt;
    controller->move(moveDirection * dt);
}
