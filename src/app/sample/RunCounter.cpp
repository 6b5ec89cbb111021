/*
 * Adds one to a stored count on creation.
 */
#include "app/sample/RunCounter.h"

#include "platform/core/FieldTraits.h"
#include "platform/prefs/Prefs.h"

void RunCounter::onCreate() {
    // Components sharing a key each add one.
    runs = lw::Prefs::getInt(key) + 1;
    lw::Prefs::setInt(key, runs);
}

void RunCounter::declare(lw::TypeBuilder<RunCounter>& t) {
    LW_FIELD(t, key);
    LW_FIELD(t, runs);
}

LW_REGISTER_COMPONENT(RunCounter);
