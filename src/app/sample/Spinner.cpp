/*
 * Rotates its object a little each frame.
 */
#include "app/sample/Spinner.h"

#include "platform/core/FieldTraits.h"

// Scaled by frame time: 90 degrees per second over 0.02 s turns 1.8.
void Spinner::onFrame() { transform().rotate(degreesPerSecond * lw::Time::deltaTime(), lw::Space::Self); }

void Spinner::declare(lw::TypeBuilder<Spinner>& t) { LW_FIELD(t, degreesPerSecond).range(-3600, 3600); }

LW_REGISTER_COMPONENT(Spinner);
