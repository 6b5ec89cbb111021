/*
 * Turns the player's first contact into one jump message.
 */
#include "driving/Jumper.h"

#include "platform/physics/Collider.h"

LW_REGISTER_COMPONENT(Jumper);

void Jumper::onTriggerEnter(lw::Collider& other) {
    // Other tags return here and leave the ramp armed.
    if (other.object().tag() != "Player") return;
    if (lw::Collider* own = get<lw::Collider>()) own->setEnabled(false);
    other.object().sendMessageUpwards("JumpCar");
}
