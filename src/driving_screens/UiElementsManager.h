#pragma once
// The driving scene's HUD, on the manager object next to the mission manager,
// which switches its pages when the game is paused, failed or won, through
// the named messages "ShowPart" / "HidePart" (argument: the page's field name
// here, "missionFail", "playAreaElements", ...) and "StartResults". Every frame
// it writes the read-outs: score, speed, the objective count of the theme, and
// the player's money and gold. The refresh keeps running while the game is
// paused, so the pages always show current figures.
#include "platform/core/Engine.h"
#include "platform/gui/ScreenText.h"
#include "platform/gui/UILabel.h"

#include <string>

class MissionCompleteandFail;

class UiElementsManager : public lw::Component {
public:
    lw::Ref<lw::UILabel> distance;  // blanked every frame
    lw::Ref<lw::UILabel> speed;     // the mission speed, whole units
    lw::Ref<lw::UILabel> objective; // count done " / " target (themes 1 and 3)
    lw::Ref<lw::UILabel> score;     // the running score
    lw::ObjectRef missionFail;      // the fail page
    lw::ObjectRef missionPause;     // the pause page of the mission manager's pause toggle
    lw::ObjectRef missionComplete;  // the completed page
    lw::ObjectRef playAreaElements; // in-play controls and read-outs
    lw::ObjectRef objectiveTitle;   // caption of the objective counter
    // The getaway theme's caption over the same column ("HITS LEFT"): the
    // mission manager hides the objective caption there, and the column
    // shows how many more rear-end hits the player may take.
    lw::ObjectRef getawayTitle;
    // An endless or daily run: the caption over the first column reads
    // "DISTANCE" there (the objective and hits-left captions are hidden), the
    // line under the score shows the road's best (and on the getaway road the
    // hits left), and the run's end has its own results page.
    lw::ObjectRef endlessTitle;
    lw::ObjectRef endlessResults;
    lw::Ref<MissionCompleteandFail> _missionCompPage; // results component of the completed page
    lw::Ref<lw::ScreenText> totalGold;  // the player's gold
    lw::Ref<lw::ScreenText> totalMoney; // the player's money

    void onFirstFrame() override;
    void onFrame() override;

    void ShowPart(const std::string& part);
    void HidePart(const std::string& part);
    // The completed page's results component pays out and shows the figures.
    void StartResults();

    // The objective read-out of a theme: ramps taken (each adds 400 to the
    // jump score) in theme 1, traffic hits in theme 3, and in theme 2 the
    // rear-end hits left before the third one ends the getaway.
    static std::string ObjectiveText(int theme, int jumpScore, int hitCars, int hitBackofCars, int targetScore);
    // The speed as a whole number, cut toward zero; never undefined for a
    // speed outside the integer range or not a number.
    static int SpeedReadout(float carSpeed);

    static void declare(lw::TypeBuilder<UiElementsManager>& t);

private:
    void setPartActive(const std::string& part, bool active);
};
