#pragma once
// The theme page's ENDLESS entries, one on each theme card: the button of
// the theme's endless road with its best score once the theme's first
// mission is won, a lock sign ("WIN MISSION 1") before that, and nothing on
// a card whose theme is still closed (its own lock sign sits there).
#include "platform/core/Engine.h"
#include "platform/gui/ScreenText.h"

#include <vector>

class EndlessEntries : public lw::Component {
public:
    std::vector<lw::ObjectRef> open;            // entry t - 1: theme t's button and its best
    std::vector<lw::ObjectRef> locked;          // entry t - 1: theme t's lock sign
    std::vector<lw::Ref<lw::ScreenText>> bests; // entry t - 1: "BEST 5400"
    std::vector<lw::ObjectRef> themeLocks;      // entry t - 1: the card's own lock sign, if it has one

    void onEnable() override;
    void onFirstFrame() override;
    void onFrame() override;
    // Shows each card's entry as it is now and reads the bests.
    void Refresh();

    // A theme's endless road opens with its first mission won (the theme's
    // completed-missions count is at least 1).
    static bool EndlessOpen(int theme);
    // The daily road opens with any theme's first mission won.
    static bool DailyOpen();

    static void declare(lw::TypeBuilder<EndlessEntries>& t);

private:
    void showEntries();
    bool started_ = false;
};
