#include "driving_screens/MissionCompleteandFail.h"

#include "driving/GameManager.h"
#include "platform/core/FieldTraits.h"
#include "platform/prefs/Prefs.h"
#include "progress/FiveEntryText.h"
#include "progress/ProgressRecord.h"
#include "progress/Roster.h"
#include "progress/StaticVariables.h"

#include <algorithm>
#include <string>

LW_REGISTER_COMPONENT(MissionCompleteandFail);

void MissionCompleteandFail::declare(lw::TypeBuilder<MissionCompleteandFail>& t) {
    LW_FIELD(t, total);
    LW_FIELD(t, missionRewards);
    LW_FIELD(t, speedBonus);
    LW_FIELD(t, jumpBonus);
    LW_FIELD(t, stars);
    LW_FIELD(t, missionComplete);
    LW_FIELD(t, hitTitle);
    LW_FIELD(t, hitBonus);
    LW_FIELD(t, reason);
    t.message("OnStart", &MissionCompleteandFail::OnStart);
    t.message("SetStar", &MissionCompleteandFail::SetStar);
    t.message("SetString", &MissionCompleteandFail::SetString);
}

namespace {

void setText(const lw::Ref<lw::UILabel>& label, const std::string& text) {
    if (lw::UILabel* l = label.get()) l->setText(text);
}

// The per-mission star array of the selected theme, or null outside themes
// 1 to 3. The garage decodes these arrays; a drive that did not come through
// the garage decodes the record's star string here, so the stars written back
// below never replace the stored ones with zeros.
std::vector<int>* selectedThemeStars(const Roster& roster) {
    using S = StaticVariables;
    std::vector<int>* stars = nullptr;
    const std::string* text = nullptr;
    switch (S::selectedThemeNumber) {
    case 1: stars = &S::unlockedStarsTheme1, text = &S::unlockedStarsTheme1String; break;
    case 2: stars = &S::unlockedStarsTheme2, text = &S::unlockedStarsTheme2String; break;
    case 3: stars = &S::unlockedStarsTheme3, text = &S::unlockedStarsTheme3String; break;
    default: return nullptr;
    }
    const size_t count = size_t(std::max(roster.missionCount(S::selectedThemeNumber), int(FiveEntryText::entryCount)));
    if (stars->size() != count) *stars = FiveEntryText::Decode(*text, int(count));
    return stars;
}

} // namespace

void MissionCompleteandFail::onEnable() {
    setText(total, "");
    setText(speedBonus, "");
    setText(jumpBonus, "");
    setText(missionRewards, "");
    setText(hitBonus, "");
    setText(reason, "");
    // The fail page pays out as soon as the fail step shows it; the completed
    // page waits for the win step's call. The pages are also shown when the
    // scene starts (the screen buttons collect their buttons then, and the HUD
    // hides them on its first frame): that is no failure, and paying out then
    // would store the record's money over the stored one on a drive that did
    // not come through the garage.
    const GameManager* m = GameManager::_manager;
    if (!missionComplete && m && m->_status == gameStatus::failed) OnStart();
}

void MissionCompleteandFail::OnStart() {
    using S = StaticVariables;
    GameManager* m = GameManager::_manager;
    if (!m) return;
    // The whole pay-out (money, score, stars, gold, star text) is one group of
    // writes: the store keeps all of it or none. Every stored counter is added
    // to with saturation, so a sum past the 32-bit limit stays at the limit.
    lw::PrefGroup group;
    if (missionComplete) {
        CheckStar(0);
        m->totalScore = saturatingAdd(saturatingAdd(m->missionScore, m->boostScore), m->jumpScore);
        startSequence(CountUp(m->totalScore));
        setText(missionRewards, std::to_string(m->missionScore));
        showBonuses(S::selectedThemeNumber, m->boostScore, m->jumpScore, m->hitCars + m->hitBackofCars);
        S::totalGameScore = saturatingAdd(S::totalGameScore, m->totalScore);
        ProgressRecord::reload(S::totalSubmitScore);
        S::totalSubmitScore = saturatingAdd(S::totalSubmitScore, m->totalScore);
        ProgressRecord::save(S::totalSubmitScore);
        ProgressRecord::save(S::totalGameScore);
        // The roster's star scores of the mission; a mission it lacks earns no
        // more than the first star.
        const RosterMission* mission =
            Roster::of(world().content()).mission(S::selectedThemeNumber, S::selectedLevelNumber);
        if (mission && m->totalScore >= mission->twoStars) {
            showStar(1, true);
            CheckStar(1);
        } else {
            showStar(1, false);
        }
        if (mission && m->totalScore >= mission->threeStars) {
            showStar(2, true);
            CheckStar(2);
            S::totalGameGold = saturatingAdd(S::totalGameGold, 1);
            ProgressRecord::save(S::totalGameGold);
        } else {
            showStar(2, false);
        }
    } else {
        m->totalScore = saturatingAdd(m->boostScore, m->jumpScore);
        setText(total, std::to_string(m->totalScore));
        setText(missionRewards, "0");
        showBonuses(S::selectedThemeNumber, m->boostScore, m->jumpScore, m->hitCars + m->hitBackofCars);
        setText(reason, FailReason(S::selectedThemeNumber, m->hitBackofCars));
        S::totalGameScore = saturatingAdd(S::totalGameScore, m->totalScore);
        ProgressRecord::save(S::totalGameScore);
    }
    SetString();
}

namespace {
constexpr int payPerCarHit = 200;     // the destruction theme's pay for a rammed car
constexpr int getawayBackHitsFail = 3; // the getaway theme fails at this hit from behind
} // namespace

MissionCompleteandFail::BonusRows MissionCompleteandFail::Rows(int theme, int boostScore, int carsHit) {
    if (theme != 3) return {boostScore, 0, false};
    // Hits in the cool-down after a hit are not counted, so every counted hit
    // paid; the guard keeps a boost row from going negative on odd data.
    const int hits = std::clamp(carsHit * payPerCarHit, 0, std::max(boostScore, 0));
    return {boostScore - hits, hits, true};
}

std::string MissionCompleteandFail::FailReason(int theme, int hitBackofCars) {
    if (theme == 2 && hitBackofCars >= getawayBackHitsFail) return "BUSTED: YOU RAMMED 3 CARS";
    return "YOU HIT AN OBSTACLE";
}

void MissionCompleteandFail::showBonuses(int theme, int boostScore, int jumpScore, int carsHit) {
    const BonusRows rows = Rows(theme, boostScore, carsHit);
    setText(speedBonus, std::to_string(rows.boost));
    setText(jumpBonus, std::to_string(jumpScore));
    setText(hitBonus, rows.showHits ? std::to_string(rows.hits) : "");
    if (lw::Object* title = hitTitle.get()) title->setActive(rows.showHits);
    if (lw::UILabel* figure = hitBonus.get()) figure->object().setActive(rows.showHits);
}

void MissionCompleteandFail::CheckStar(int number) {
    std::vector<int>* stars = selectedThemeStars(Roster::of(world().content()));
    const int i = StaticVariables::selectedLevelNumber - 1;
    if (!stars || i < 0 || i >= int(stars->size())) {
        lw::Log::warning("results", "no star entry for theme " + std::to_string(StaticVariables::selectedThemeNumber) +
                                        ", mission " + std::to_string(i + 1));
        return;
    }
    if ((*stars)[size_t(i)] <= number) {
        SetStar();
        (*stars)[size_t(i)] = number + 1;
    }
}

void MissionCompleteandFail::SetStar() {
    using S = StaticVariables;
    switch (S::selectedThemeNumber) {
    case 1: S::stuntLevelStars = saturatingAdd(S::stuntLevelStars, 1); break;
    case 2: S::getAwayStars = saturatingAdd(S::getAwayStars, 1); break;
    case 3: S::destroyLevelStars = saturatingAdd(S::destroyLevelStars, 1); break;
    default: break;
    }
    lw::PrefGroup group;
    ProgressRecord::save(S::stuntLevelStars);
    ProgressRecord::save(S::destroyLevelStars);
    ProgressRecord::save(S::getAwayStars);
}

void MissionCompleteandFail::SetString() {
    using S = StaticVariables;
    const std::string* texts[] = {&S::unlockedStarsTheme1String, &S::unlockedStarsTheme2String,
                                  &S::unlockedStarsTheme3String};
    if (std::vector<int>* stars = selectedThemeStars(Roster::of(world().content())))
        ProgressRecord::store(*texts[S::selectedThemeNumber - 1], FiveEntryText::Encode(*stars));
}

lw::Sequence MissionCompleteandFail::CountUp(int sum) {
    for (int shown = 0; shown + 50 <= sum;) {
        co_await lw::seconds(0.001);
        shown += 50;
        setText(total, std::to_string(shown));
    }
}

void MissionCompleteandFail::showStar(size_t index, bool shown) {
    if (index < stars.size() && stars[index]) stars[index]->setActive(shown);
}
