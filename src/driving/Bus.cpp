/*
 * Each frame moves the bus forward while the tagged player, looked up once, is near.
 */
#include "driving/Bus.h"

#include "platform/core/FieldTraits.h"

LW_REGISTER_COMPONENT(Bus);

void Bus::declare(lw::TypeBuilder<Bus>& t) {
    LW_FIELD(t, _speed).range(0, 1000);
}

void Bus::onFirstFrame() { _player = world().findWithTag("Player"); }

void Bus::onFrame() {
    // Negated so that a NaN speed also stops here.
    if (!(_speed > 0.0f)) return;
    lw::Object* player = _player.get();
    lw::Transform& t = transform();
    if (!player || glm::distance(t.position(), player->transform().position()) >= 350.0f) return;
    t.translate(t.forward() * _speed * lw::Time::deltaTime(), lw::Space::Self);
}
