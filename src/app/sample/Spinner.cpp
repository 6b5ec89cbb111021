#include "app/sample/Spinner.h"

void Spinner::onFrame() { transform().rotate(degreesPerSecond * lw::Time::deltaTime(), lw::Space::Self); }

void Spinner::declare(lw::TypeBuilder<Spinner>& t) { t.field("degreesPerSecond", &Spinner::degreesPerSecond); }

LW_REGISTER_COMPONENT(Spinner);
