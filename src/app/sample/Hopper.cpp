#include "app/sample/Hopper.h"

// Started on every activation, because a deactivation stops it.
void Hopper::onEnable() { startSequence(Hop()); }

lw::Sequence Hopper::Hop() {
    const glm::vec3 base = transform().localPosition();
    for (;;) {
        transform().setLocalPosition(base + glm::vec3(0, height, 0));
        co_await lw::seconds(pause);
        transform().setLocalPosition(base);
        ++hops;
        co_await lw::seconds(pause);
    }
}

void Hopper::declare(lw::TypeBuilder<Hopper>& t) {
    t.field("height", &Hopper::height);
    t.field("pause", &Hopper::pause);
    t.field("hops", &Hopper::hops);
}

LW_REGISTER_COMPONENT(Hopper);
