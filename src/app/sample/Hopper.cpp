/*
 * Lifts the object by height, drops it back and counts each landing.
 */
#include "app/sample/Hopper.h"

#include "platform/core/FieldTraits.h"

// Started on every activation, because a deactivation stops it.
void Hopper::onEnable() { startSequence(Hop()); }

lw::Sequence Hopper::Hop() {
    // Read once per activation, so every landing returns here without drift.
    const glm::vec3 base = transform().localPosition();
    for (;;) {
        transform().setLocalPosition(base + glm::vec3(0, height, 0));
        co_await lw::seconds(pause);
        transform().setLocalPosition(base);
        ++hops;
        // A full cycle lasts two pauses, 0.5 s by default.
        co_await lw::seconds(pause);
    }
}

void Hopper::declare(lw::TypeBuilder<Hopper>& t) {
    LW_FIELD(t, height);
    LW_FIELD(t, pause);
    LW_FIELD(t, hops);
}

LW_REGISTER_COMPONENT(Hopper);
