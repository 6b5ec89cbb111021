#include "app/sample/Blinker.h"

void Blinker::onFirstFrame() { invokeRepeating("Toggle", interval, interval); }

void Blinker::Toggle() {
    if (!target) return;
    target->setActive(!target->activeSelf());
    ++toggles;
}

void Blinker::declare(lw::TypeBuilder<Blinker>& t) {
    t.field("target", &Blinker::target);
    t.field("interval", &Blinker::interval).range(0, 3600);
    t.field("toggles", &Blinker::toggles);
    t.message("Toggle", &Blinker::Toggle);
}

LW_REGISTER_COMPONENT(Blinker);
