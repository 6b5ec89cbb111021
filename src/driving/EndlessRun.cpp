/*
 * Turns the state of a drive on an endless or daily road into a score, and settles it once at the
 * end. Each frame until the finish, the distance is pulled from the active road and the bonuses
 * from the mission manager, and both go through one scoring function. Finishing refreshes these
 * figures a last time, freezes them, then records the best and pays the money. The selected road
 * in the static variables decides which stored best is read and written.
 */
#include "driving/EndlessRun.h"

#include "driving/GhostRun.h"

#include "driving/EndlessRoad.h"
#include "driving/GameManager.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Log.h"
#include "platform/core/StaticFields.h"
#include "platform/prefs/Prefs.h"
#include "progress/ProgressRecord.h"
#include "progress/RunBests.h"
#include "progress/StaticVariables.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

LW_REGISTER_COMPONENT(EndlessRun);
LW_STATIC_FIELD(EndlessRun, _run);

void EndlessRun::declare(lw::TypeBuilder<EndlessRun>& t) {
    LW_FIELD(t, distance);
    LW_FIELD(t, bonus);
    LW_FIELD(t, score);
    LW_FIELD(t, best);
    LW_FIELD(t, finished);
    LW_FIELD(t, newBest);
    LW_FIELD(t, moneyEarned);
    t.message("Finish", &EndlessRun::Finish);
}

bool EndlessRun::onEndlessRoad() { return StaticVariables::selectedRoad != RoadKind::mission; }

int EndlessRun::Score(float distance, int bonus) {
    // NaN, infinite or negative distances count as 0 points. For example, 1234.5 units with a
    // bonus of 30 give floor(123.45) + 30 = 153.
    double points = std::isfinite(distance) && distance > 0.0f ? std::floor(double(distance) / unitsPerPoint) : 0.0;
    points += double(std::max(bonus, 0));
    // A double holds the int limit exactly, and comparing before the cast matters because
    // converting an out-of-range value to int is undefined.
    constexpr double top = double(std::numeric_limits<int>::max());
    return points >= top ? std::numeric_limits<int>::max() : int(points);
}

int EndlessRun::StoredBest() {
    using S = StaticVariables;
    switch (S::selectedRoad) {
    case RoadKind::endless: return RunBests::endlessBest(S::selectedThemeNumber);
    case RoadKind::daily: return RunBests::dailyBest(S::dailyDay);
    default: return 0;
    }
}

void EndlessRun::onEnable() {
    if (!_run) _run = this;
}

void EndlessRun::onDisable() {
    // A second instance that never became the active run must not clear the first one's pointer.
    if (_run == this) _run = nullptr;
}

void EndlessRun::onFirstFrame() {
    if (!onEndlessRoad()) return;
    best = StoredBest();
}

void EndlessRun::onFrame() {
    if (onEndlessRoad() && !finished) update();
}

void EndlessRun::update() {
    // Without a running road the last distance stays, rather than dropping to 0.
    if (const EndlessRoad* road = EndlessRoad::_road; road && road->running()) distance = road->distance();
    if (const GameManager* m = GameManager::_manager) bonus = saturatingAdd(m->boostScore, m->jumpScore);
    score = Score(distance, bonus);
}

void EndlessRun::Finish() {
    using S = StaticVariables;
    if (finished || !onEndlessRoad()) return;
    // Must come before the payout, since the last frame's figures may be stale.
    update();
    finished = true;
    moneyEarned = std::max(bonus, 0);
    // The best and the money are one action: the store keeps both or neither.
    lw::PrefGroup payOut;
    if (S::selectedRoad == RoadKind::daily) {
        newBest = RunBests::recordDaily(S::dailyDay, score);
        if (newBest) GhostRun::runEnded(GhostStore::dailyKey, score, S::dailyDay);
    }
    else
        newBest = RunBests::recordEndless(S::selectedThemeNumber, score);
    if (newBest) best = score;
    lw::Log::info("run", std::string(S::selectedRoad == RoadKind::daily ? "daily" : "endless") + " run over: " +
                             std::to_string(int(distance)) + " m, score " + std::to_string(score) + ", best " +
                             std::to_string(best) + (newBest ? " (new best)" : "") + ", paid " +
                             std::to_string(moneyEarned));
    S::totalGameScore = saturatingAdd(S::totalGameScore, moneyEarned);
    // Still inside payOut's scope, so the money is grouped with the best recorded above.
    ProgressRecord::save(S::totalGameScore);
}
