#pragma once
// Loads the progress record from the preference store each time it is
// activated, after writing the first-run values when the store is new
// (ProgressRecord holds the keys). Scenes that show or decode progress (the
// menu, the garage) carry one, so the record is fresh before their first frame.
#include "platform/core/Engine.h"

class UnlockSetter : public lw::Component {
public:
    void onEnable() override;
    // What each activation does, callable without a component (in the running
    // world, whose roster the stored car number is held to).
    static void LoadRecord();

private:
    static void load(const lw::Content* content);
};
