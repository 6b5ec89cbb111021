/*
 * Flips a target object's active state on a timer and counts the flips.
 */
#include "app/sample/Blinker.h"

#include "platform/core/FieldTraits.h"

void Blinker::onFirstFrame() { invokeRepeating("Toggle", interval, interval); }

void Blinker::Toggle() {
    // Without a target, a call counts nothing.
    if (!target) return;
    target->setActive(!target->activeSelf());
    ++toggles;
}

void Blinker::declare(lw::TypeBuilder<Blinker>& t) {
    LW_FIELD(t, target);
    LW_FIELD(t, interval).range(0, 3600);
    LW_FIELD(t, toggles);
    // Must match the name onFirstFrame() schedules.
    t.message("Toggle", &Blinker::Toggle);
}

LW_REGISTER_COMPONENT(Blinker);
