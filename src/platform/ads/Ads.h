#pragma once
// Advertising hooks. The game calls them at fixed moments with a placement
// name; this build has no advertising network behind them, so each call only
// writes its placement to the log (tests check that the calls happen).
#include <string_view>

namespace lw {

class Ads {
public:
    // Placements the game uses: "menu", "levelselection", "levelcomplete", "levelfail", "pause".
    static void show(std::string_view placement);
    // The "more games" request from the menu.
    static void moreGames();
    // Counts calls since start-up (for tests and the dump of a run).
    static int calls();
};

} // namespace lw
