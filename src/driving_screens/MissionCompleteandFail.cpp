#include "driving_screens/MissionCompleteandFail.h"

#include "driving/GameManager.h"
#include "platform/prefs/Prefs.h"
#include "progress/FiveEntryText.h"
#include "progress/StaticVariables.h"

#include <algorithm>
#include <string>

LW_REGISTER_COMPONENT(MissionCompleteandFail);

namespace {

void setText(const lw::Ref<lw::UILabel>& label, const std::string& text) {
    if (lw::UILabel* l = label.get()) l->setText(text);
}

// The per-mission star array of the selected theme, or null outside themes
// 1 to 3. The garage decodes these arrays; a drive that did not come through
// the garage decodes the record's star string here, so the stars written back
// below never replace the stored ones with zeros.
std::vector<int>* selectedThemeStars() {
    using S = StaticVariables;
    std::vector<int>* stars = nullptr;
    const std::string* text = nullptr;
    switch (S::selectedThemeNumber) {
    case 1: stars = &S::unlockedStarsTheme1, text = &S::unlockedStarsTheme1String; break;
    case 2: stars = &S::unlockedStarsTheme2, text = &S::unlockedStarsTheme2String; break;
    case 3: stars = &S::unlockedStarsTheme3, text = &S::unlockedStarsTheme3String; break;
    default: return nullptr;
    }
    if (stars->size() != size_t(FiveEntryText::entryCount)) *stars = FiveEntryText::Decode(*text);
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
    const int level = S::selectedLevelNumber;
    GameManager* m = GameManager::_manager;
    if (!m) return;
    // Every value of the pay-out lands in the store together (on a win, with
    // the completed-mission record the win step adds to the same group).
    lw::PrefGroup payOut;
    if (missionComplete) {
        CheckStar(0);
        m->totalScore = m->missionScore + m->boostScore + m->jumpScore;
        startSequence(CountUp(m->totalScore));
        setText(missionRewards, std::to_string(m->missionScore));
        showBonuses(S::selectedThemeNumber, m->boostScore, m->jumpScore, m->hitCars + m->hitBackofCars);
        S::totalGameScore += m->totalScore;
        S::totalSubmitScore = lw::Prefs::getInt("SubmitScore");
        S::totalSubmitScore += m->totalScore;
        lw::Prefs::setInt("SubmitScore", S::totalSubmitScore);
        lw::Prefs::setInt("TotalMoney", S::totalGameScore);
        const float target = float(level * 1000 + 1000);
        if (float(m->totalScore) >= target) {
            showStar(1, true);
            CheckStar(1);
        } else {
            showStar(1, false);
        }
        if (float(m->totalScore) >= 2.0f * target) {
            showStar(2, true);
            CheckStar(2);
            S::totalGameGold += 1;
            lw::Prefs::setInt("TotalGold", S::totalGameGold);
        } else {
            showStar(2, false);
        }
    } else {
        m->totalScore = m->boostScore + m->jumpScore;
        setText(total, std::to_string(m->totalScore));
        setText(missionRewards, "0");
        showBonuses(S::selectedThemeNumber, m->boostScore, m->jumpScore, m->hitCars + m->hitBackofCars);
        setText(reason, FailReason(S::selectedThemeNumber, m->hitBackofCars));
        S::totalGameScore += m->totalScore;
        lw::Prefs::setInt("TotalMoney", S::totalGameScore);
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
    std::vector<int>* stars = selectedThemeStars();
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
    case 1: ++S::stuntLevelStars; break;
    case 2: ++S::getAwayStars; break;
    case 3: ++S::destroyLevelStars; break;
    default: break;
    }
    lw::Prefs::setInt("StuntLevelStars", S::stuntLevelStars);
    lw::Prefs::setInt("DestroyLevelStars", S::destroyLevelStars);
    lw::Prefs::setInt("GetAwayLevelStars", S::getAwayStars);
}

void MissionCompleteandFail::SetString() {
    static const char* const keys[] = {"UnlockedTheme1Stars", "UnlockedTheme2Stars", "UnlockedTheme3Stars"};
    if (std::vector<int>* stars = selectedThemeStars())
        lw::Prefs::setString(keys[StaticVariables::selectedThemeNumber - 1], FiveEntryText::Encode(*stars));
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
