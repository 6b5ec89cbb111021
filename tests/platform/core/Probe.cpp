/*
 * Registers both probe components and declares the fields and messages through which scene data,
 * dumps and named sends reach them.
 */
#include "Probe.h"

#include "platform/core/FieldTraits.h"

LW_REGISTER_COMPONENT(Probe);

void Probe::declare(lw::TypeBuilder<Probe>& t) {
    LW_FIELD(t, label);
    LW_FIELD(t, frames);
    t.message("Ping", &Probe::Ping);
    t.message("Say", &Probe::Say);
}
LW_REGISTER_COMPONENT(QuietProbe);

void QuietProbe::declare(lw::TypeBuilder<QuietProbe>& t) {
    LW_FIELD(t, label);
    t.message("Ping", &QuietProbe::Ping);
}
