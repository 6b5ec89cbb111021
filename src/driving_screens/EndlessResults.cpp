/*
 * Fills the results page from the run and the mission manager. Being enabled after a failure on an
 * endless road leads to OnStart(), which finishes the run first and then copies its totals into
 * the labels.
 */
#include "driving_screens/EndlessResults.h"

#include "driving/EndlessRun.h"
#include "driving/GameManager.h"
#include "driving_screens/MissionCompleteandFail.h"
#include "platform/core/FieldTraits.h"
#include "progress/DailyRoad.h"
#include "progress/StaticVariables.h"

#include <cmath>

LW_REGISTER_COMPONENT(EndlessResults);

void EndlessResults::declare(lw::TypeBuilder<EndlessResults>& t) {
    LW_FIELD(t, road);
    LW_FIELD(t, reason);
    LW_FIELD(t, distance);
    LW_FIELD(t, score);
    LW_FIELD(t, best);
    LW_FIELD(t, newBest);
    LW_FIELD(t, money);
    LW_FIELD(t, challenge);
    t.message("OnStart", &EndlessResults::OnStart);
}

namespace {

// An unset reference is skipped, so a page may leave out labels.
void setText(const lw::Ref<lw::UILabel>& label, const std::string& text) {
    if (lw::UILabel* l = label.get()) l->setText(text);
}

void show(const lw::ObjectRef& ref, bool shown) {
    if (lw::Object* o = ref.get()) o->setActive(shown);
}

} // namespace

std::string EndlessResults::RoadTitle(int theme, bool daily, int day) {
    if (daily) return "DAILY ROAD " + DailyRoad::isoDate(day);
    static const char* names[] = {"STUNT RUN", "GET AWAY", "DESTRUCTION"};
    // Themes count from 1: theme 2 reads names[1], "GET AWAY". The range test keeps other numbers
    // from reading outside the array.
    return theme >= 1 && theme <= 3 ? std::string("ENDLESS ") + names[theme - 1] : std::string("ENDLESS ROAD");
}

std::string EndlessResults::DistanceText(float distance) {
    // NaN and infinity must be caught before the cast below, which is undefined for them.
    if (!std::isfinite(distance) || distance <= 0.0f) return "0 M";
    // The cap stays under 2147483647, so the cast fits even where long has 32 bits.
    if (distance >= 2.0e9f) return "2000000000 M";
    // The cast drops the fraction: 1234.9 shows as "1234 M".
    return std::to_string(long(distance)) + " M";
}

void EndlessResults::onEnable() {
    // Shown with the scene (the screen buttons collect its buttons then; the
    // HUD hides it at its first frame): only the fail step's showing ends a run.
    const GameManager* m = GameManager::_manager;
    if (m && m->_status == gameStatus::failed && EndlessRun::onEndlessRoad()) OnStart();
}

void EndlessResults::OnStart() {
    using S = StaticVariables;
    EndlessRun* run = EndlessRun::_run;
    const GameManager* m = GameManager::_manager;
    if (!run || !m) return;
    // Has to run before the labels are filled, since the best and the money shown below are
    // settled by it.
    run->Finish();
    const bool daily = S::selectedRoad == RoadKind::daily;
    setText(road, RoadTitle(S::selectedThemeNumber, daily, S::dailyDay));
    setText(reason, MissionCompleteandFail::FailReason(S::selectedThemeNumber, m->hitBackofCars));
    setText(distance, DistanceText(run->distance));
    setText(score, std::to_string(run->score));
    setText(best, std::to_string(run->best));
    setText(money, "+" + std::to_string(run->moneyEarned));
    show(newBest, run->newBest);
    // Matches ChallengeShare::Share, which refuses any road but the daily one.
    show(challenge, daily);
}
