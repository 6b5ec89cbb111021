#pragma once
// The results page of an endless or daily run: which road, why the run
// ended, the distance, the score, the road's best ("NEW BEST" when this run
// set it) and the money earned. Shown by the mission manager's fail step, it
// ends the run (EndlessRun::Finish: the best stored and the bonuses paid as
// one action) as it is shown, the way a mission's fail page pays out.
// The daily road's page also offers "Challenge a friend".
#include "platform/core/Engine.h"
#include "platform/gui/UILabel.h"

#include <string>

class EndlessResults : public lw::Component {
public:
    lw::Ref<lw::UILabel> road;     // "ENDLESS STUNT RUN" / "DAILY ROAD 2026-12-26"
    lw::Ref<lw::UILabel> reason;   // why the run ended
    lw::Ref<lw::UILabel> distance; // "12345 M"
    lw::Ref<lw::UILabel> score;
    lw::Ref<lw::UILabel> best;
    lw::ObjectRef newBest;         // the "NEW BEST" sign
    lw::Ref<lw::UILabel> money;    // money earned by the run
    lw::ObjectRef challenge;       // the daily road's "Challenge a friend" button

    void onEnable() override;
    void OnStart();

    // The page's title line of the road being driven.
    static std::string RoadTitle(int theme, bool daily, int day);
    // A distance as the HUD and this page show it: whole game units and " M".
    static std::string DistanceText(float distance);

    static void declare(lw::TypeBuilder<EndlessResults>& t);
};
