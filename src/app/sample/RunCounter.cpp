#include "app/sample/RunCounter.h"

#include "platform/prefs/Prefs.h"

void RunCounter::onCreate() {
    runs = lw::Prefs::getInt(key) + 1;
    lw::Prefs::setInt(key, runs);
}

void RunCounter::declare(lw::TypeBuilder<RunCounter>& t) {
    t.field("key", &RunCounter::key);
    t.field("runs", &RunCounter::runs);
}

LW_REGISTER_COMPONENT(RunCounter);
