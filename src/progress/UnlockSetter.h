#pragma once
// Loads the progress record from the preference store each time it is
// activated, after writing the first-run values when the store is new
// (ProgressRecord holds the keys). Scenes that show or decode progress (the
// menu, the garage) carry one, so the record is fresh before their first frame.
#include "platform/core/Engine.h"

class UnlockSetter : public lw::Component {
public:
    void onEnable() override;
    // What each activation does: the first-run values into a new store, then
    // the record from the store (holding the stored car number to the running
    // world's roster). The game also runs it once at start-up, so a
    // scene started directly (a mission, from the command line) plays and
    // saves on top of the stored progress rather than on an empty record.
    static void LoadRecord();

private:
    static void load(const lw::Content* content);
};
