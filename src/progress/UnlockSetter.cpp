#include "progress/UnlockSetter.h"

#include "progress/ProgressRecord.h"
#include "progress/Roster.h"

LW_REGISTER_COMPONENT(UnlockSetter);

void UnlockSetter::onEnable() { load(world().content()); }

void UnlockSetter::LoadRecord() {
    const lw::World* world = lw::World::currentOrNull();
    load(world ? world->content() : nullptr);
}

// The bundle's roster holds the stored car number to its cars.
void UnlockSetter::load(const lw::Content* content) {
    // Only the first key of the table tells a new store from a used one: a
    // store that has it keeps whatever else it holds (or lacks).
    if (ProgressRecord::isNewStore()) ProgressRecord::writeFirstRunValues();
    ProgressRecord::load(Roster::of(content));
}
