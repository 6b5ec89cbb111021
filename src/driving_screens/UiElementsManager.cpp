/*
 * Keeps the driving HUD current: the first frame hides the pages and picks the captions, then
 * every frame polls the run's figures and writes them into the labels. An active endless run fills
 * the columns from EndlessRun, a mission fills them from GameManager, and the player's totals come
 * from StaticVariables in both cases. Page switches arrive by name and meet in setPartActive,
 * while StartResults hands a won mission to the results component.
 */
#include "driving_screens/UiElementsManager.h"

#include "driving/EndlessRun.h"
#include "driving/GameManager.h"
#include "driving_screens/EndlessResults.h"
#include "driving_screens/MissionCompleteandFail.h"
#include "platform/core/FieldTraits.h"
#include "progress/StaticVariables.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

LW_REGISTER_COMPONENT(UiElementsManager);

void UiElementsManager::declare(lw::TypeBuilder<UiElementsManager>& t) {
    LW_FIELD(t, distance);
    LW_FIELD(t, speed);
    LW_FIELD(t, objective);
    LW_FIELD(t, score);
    LW_FIELD(t, missionFail);
    LW_FIELD(t, missionPause);
    LW_FIELD(t, missionComplete);
    LW_FIELD(t, playAreaElements);
    LW_FIELD(t, objectiveTitle);
    LW_FIELD(t, getawayTitle);
    LW_FIELD(t, endlessTitle);
    LW_FIELD(t, endlessResults);
    LW_FIELD(t, _missionCompPage);
    LW_FIELD(t, totalGold);
    LW_FIELD(t, totalMoney);
    t.message("ShowPart", &UiElementsManager::ShowPart);
    t.message("HidePart", &UiElementsManager::HidePart);
    t.message("StartResults", &UiElementsManager::StartResults);
}

namespace {

// Keep equal to the constant of the same name in MissionCompleteandFail.cpp, which picks the fail
// reason; otherwise the hits left and the stated reason would disagree.
constexpr int getawayBackHitsFail = 3; // the third rear-end hit ends a getaway
constexpr float getawayRoadLineWidth = 560.0f; // reference units, the HUD's three columns

// An unset label is skipped silently, so a scene may leave out a read-out.
void setLabel(const lw::Ref<lw::UILabel>& label, std::string text) {
    if (lw::UILabel* l = label.get()) l->setText(std::move(text));
}

void setScreenText(const lw::Ref<lw::ScreenText>& t, std::string text) {
    if (lw::ScreenText* s = t.get()) s->text = std::move(text);
}

void hide(const lw::ObjectRef& ref) {
    if (lw::Object* o = ref.get()) o->setActive(false);
}

} // namespace

void UiElementsManager::onFirstFrame() {
    // The pages are authored shown, so that the screen buttons collect and
    // size their images when the scene starts; the mission manager shows them.
    hide(missionComplete);
    hide(missionFail);
    hide(missionPause);
    hide(endlessResults);
    const bool endless = EndlessRun::onEndlessRoad();
    // An endless run on theme 2 hides this caption too, because endlessTitle takes its place.
    if (lw::Object* o = getawayTitle.get()) o->setActive(StaticVariables::selectedThemeNumber == 2 && !endless);
    // Only ever hidden here: on a mission the caption keeps the state it already has, which
    // ShowPart and HidePart can change.
    if (endless) hide(objectiveTitle);
    if (lw::Object* o = endlessTitle.get()) o->setActive(endless);
    // The getaway road's line under the score holds the hits left beside the
    // best: it takes the width of the three columns above it.
    if (lw::UILabel* l = distance.get(); l && endless && StaticVariables::selectedThemeNumber == 2)
        l->size.x = std::max(l->size.x, getawayRoadLineWidth);
}

// Theme 1 with a jumpScore of 1200 and a target of 5 gives "3 / 5"; the integer division drops any
// part of 400. Theme 2 ignores the target: one hit from behind gives "2", and the floor keeps a
// fourth hit at "0" instead of "-1". An unknown theme gives an empty text.
std::string UiElementsManager::ObjectiveText(int theme, int jumpScore, int hitCars, int hitBackofCars,
                                             int targetScore) {
    switch (theme) {
    case 1: return std::to_string(jumpScore / 400) + " / " + std::to_string(targetScore);
    case 3: return std::to_string(hitCars + hitBackofCars) + " / " + std::to_string(targetScore);
    case 2: return std::to_string(std::max(getawayBackHitsFail - hitBackofCars, 0));
    default: return "";
    }
}

// Casting a NaN or an out-of-range float to int is undefined in C++, so those values return before
// the cast at the end. NaN needs its own test because it compares false with both limits.
int UiElementsManager::SpeedReadout(float carSpeed) {
    if (std::isnan(carSpeed)) return 0;
    // A float cannot hold 2147483647, so this rounds up to 2147483648. The tests therefore include
    // equality: a speed equal to top would already overflow, while the next lower float still
    // fits.
    constexpr float top = float(std::numeric_limits<int>::max());
    if (carSpeed >= top) return std::numeric_limits<int>::max();
    if (carSpeed <= -top) return std::numeric_limits<int>::min();
    return int(carSpeed); // cut toward zero: 99.9 shows 99, -0.5 shows 0
}

void UiElementsManager::onFrame() {
    using S = StaticVariables;
    // Both tests are needed: without a run object there are no figures to read, and off an endless
    // road the mission figures apply.
    if (const EndlessRun* run = EndlessRun::_run; run && EndlessRun::onEndlessRoad()) {
        setLabel(objective, EndlessResults::DistanceText(run->distance));
        setLabel(score, std::to_string(run->score));
        // The best to beat, which this run's score becomes once it passes it;
        // on the getaway road the police's third rear-end hit ends the run as it
        // ends a mission, so the hits left stay in sight beside it.
        std::string line = "BEST " + std::to_string(std::max(run->best, run->score));
        // Theme 2 reads only the hits from behind, so the zeros for the other arguments have no
        // effect.
        if (const GameManager* m = GameManager::_manager; m && S::selectedThemeNumber == 2)
            line += "   HITS LEFT " + ObjectiveText(2, 0, 0, m->hitBackofCars, 0);
        setLabel(distance, line);
        if (const GameManager* m = GameManager::_manager) setLabel(speed, std::to_string(SpeedReadout(m->_carSpeed)));
    } else {
        setLabel(distance, "");
        // Without a game manager these three labels keep their last text.
        if (const GameManager* m = GameManager::_manager) {
            setLabel(objective, ObjectiveText(S::selectedThemeNumber, m->jumpScore, m->hitCars, m->hitBackofCars,
                                              m->targetScore));
            setLabel(score, std::to_string(m->currentScore));
            setLabel(speed, std::to_string(SpeedReadout(m->_carSpeed)));
        }
    }
    // Written outside the branches, so a pay-out shows at the next refresh in either mode.
    setScreenText(totalGold, std::to_string(S::totalGameGold));
    setScreenText(totalMoney, std::to_string(S::totalGameScore));
}

void UiElementsManager::ShowPart(const std::string& part) { setPartActive(part, true); }

void UiElementsManager::HidePart(const std::string& part) { setPartActive(part, false); }

// Finds the page by its exact, case-sensitive name in a table of member pointers. A new page must
// be added to the table before messages can switch it. An unset page and an unknown name each log
// their own error and change nothing.
void UiElementsManager::setPartActive(const std::string& part, bool active) {
    static constexpr struct {
        std::string_view name;
        lw::ObjectRef UiElementsManager::*ref;
    } parts[] = {
        {"missionFail", &UiElementsManager::missionFail},
        {"missionPause", &UiElementsManager::missionPause},
        {"missionComplete", &UiElementsManager::missionComplete},
        {"playAreaElements", &UiElementsManager::playAreaElements},
        {"objectiveTitle", &UiElementsManager::objectiveTitle},
        {"endlessResults", &UiElementsManager::endlessResults},
    };
    for (const auto& p : parts) {
        if (p.name != part) continue;
        if (lw::Object* o = (this->*p.ref).get())
            o->setActive(active);
        else
            lw::Log::error("mission", "\"" + object().path() + "\": " + part + " is not set in the scene data");
        return;
    }
    lw::Log::error("mission", "\"" + object().path() + "\": the HUD has no page \"" + part + "\"");
}

// Meant to be sent once per win, as a second call would add the run's score to the player's money
// again.
void UiElementsManager::StartResults() {
    if (MissionCompleteandFail* results = _missionCompPage.get()) results->OnStart();
}
