/*
 * Hands the player's moving root to the piece's first child on contact.
 */
#include "driving/Rotater.h"

#include "driving/MoveObject.h"
#include "platform/physics/Collider.h"

LW_REGISTER_COMPONENT(Rotater);

void Rotater::onFirstFrame() { _new = world().createObject("RotaterHeading", &object()); }

void Rotater::onTriggerEnter(lw::Collider& other) {
    if (other.object().tag() != "Player") return;
    MoveObject* root = other.object().getInParent<MoveObject>();
    lw::Object* heading = object().child(0);
    // A tagged player object without a MoveObject above it leaves the hierarchy unchanged.
    if (!root || !heading) return;
    root->object().setParent(heading, true);
}
