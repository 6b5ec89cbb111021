/*
 * Fills the garage's mission briefing and moves it between the missions of the chosen theme.
 * OnStartGo picks the opening mission, and NextPage and PrevPage then step number by one. Each of
 * them ends by refreshing two halves: showPage for the picture and roster figures,
 * showObjectiveAndStars for the objective and stars. The theme and its progress come from
 * StaticVariables, so both must be set before OnStartGo runs. Goals are read from the driving
 * scene only when an objective text first asks for one, then kept in the component.
 */
#include "menu_garage/MissionInfoPage.h"

#include "menu_garage/PageElements.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/SceneDesc.h"
#include "platform/tween/Tween.h"
#include "progress/Roster.h"
#include "progress/StaticVariables.h"

#include <algorithm>
#include <cmath>

LW_REGISTER_COMPONENT(MissionInfoPage);

namespace {
constexpr const char* logTag = "garage";
constexpr std::string_view targetMark = "{target}";
// A named std::string because entry deduces one type from both the array and the fallback; a bare
// "" would not compile there.
const std::string noText;

// The goals of one theme's level descriptions (the level builder's `_val`,
// truncated toward zero as it hands it on), read from the driving scene's data.
std::vector<std::optional<int>> readGoals(const lw::ObjectDesc& object, const char* field) {
    // The search goes depth first and the object's own components come before its children. The
    // first matching component ends the search of this object, even when its list is empty.
    for (const lw::ComponentDesc& c : object.components) {
        if (!c.type || c.type->name != "LevelsManager" || !c.fields.contains(field)) continue;
        std::vector<std::optional<int>> goals;
        for (const auto& level : c.fields[field]) {
            // Each level adds exactly one entry, so positions stay equal to mission indices;
            // skipping a level without a number would shift all later goals. A `_val` of 12.9
            // gives 12, and -12.9 gives -12.
            if (level.is_object() && level.contains("_val") && level["_val"].is_number())
                goals.emplace_back(int(std::trunc(level["_val"].get<double>())));
            else
                goals.emplace_back(0); // the record leaves the goal at its default
        }
        return goals;
    }
    for (const lw::ObjectDesc& child : object.children) {
        auto goals = readGoals(child, field);
        // An empty result means nothing was found in this branch, so the next child is tried.
        if (!goals.empty()) return goals;
    }
    return {};
}

std::vector<std::optional<int>> readGoals(const lw::SceneDesc& scene, const char* field) {
    for (const lw::ObjectDesc& o : scene.objects) {
        auto goals = readGoals(o, field);
        if (!goals.empty()) return goals;
    }
    return {};
}
} // namespace

void MissionInfoPage::declare(lw::TypeBuilder<MissionInfoPage>& t) {
    LW_FIELD(t, title);
    LW_FIELD(t, missionsTitle);
    LW_FIELD(t, locked);
    LW_FIELD(t, playButton);
    LW_FIELD(t, missionReward);
    LW_FIELD(t, objective);
    LW_FIELD(t, star2Val);
    LW_FIELD(t, star3Val);
    LW_FIELD(t, missions);
    LW_FIELD(t, number);
    LW_FIELD(t, totalUnlockedLevels);
    LW_FIELD(t, stuntLevelsObj);
    LW_FIELD(t, destructLevelsObj);
    LW_FIELD(t, infoParent);
    LW_FIELD(t, star1);
    LW_FIELD(t, star2);
    LW_FIELD(t, star3);
    LW_FIELD(t, levelsScene);
    t.message("OnStartGo", &MissionInfoPage::OnStartGo);
    t.message("NextPage", &MissionInfoPage::NextPage);
    t.message("PrevPage", &MissionInfoPage::PrevPage);
}

// The name passed here has to match the message that declare registers.
void MissionInfoPage::onFirstFrame() { invoke("OnStartGo", 1.0f); }

// Five missions give 4. A theme with no missions gives 0 rather than -1, which keeps the upper
// bound of the clamp in OnStartGo from falling below its lower bound.
int MissionInfoPage::lastIndex() const {
    return std::max(Roster::of(world().content()).missionCount(StaticVariables::selectedThemeNumber) - 1, 0);
}

void MissionInfoPage::OnStartGo() {
    using S = StaticVariables;
    // Themes count from 1 and titles from 0: theme 2 activates title[1] and turns the others off.
    for (int i = 0; i < int(title.size()); ++i) laneway_garage::setActive(title[size_t(i)], i == S::selectedThemeNumber - 1);
    switch (S::selectedThemeNumber) {
    case 1: totalUnlockedLevels = S::theme1CompletedLevels; break;
    case 2: totalUnlockedLevels = S::theme2CompletedLevels; break;
    case 3: totalUnlockedLevels = S::theme3CompletedLevels; break;
    default: break;
    }
    // The first mission not yet completed, or the last one. A stored count can
    // have been changed outside the game; below 0 it opens on the first.
    number = std::clamp(totalUnlockedLevels, 0, lastIndex());
    // The opening mission is never a locked one: number is at most the completed count, or 0,
    // which is open in any case.
    laneway_garage::setActive(locked, false);
    laneway_garage::setActive(playButton, true);
    showPage(number);
    showObjectiveAndStars();
}

// Each star has its own threshold, so 2 lights star1 and star2. Zero or less hides all three, and
// more than 3 looks the same as 3.
void MissionInfoPage::SetStars(int numberOfStars) {
    laneway_garage::setActive(star1, numberOfStars > 0);
    laneway_garage::setActive(star2, numberOfStars > 1);
    laneway_garage::setActive(star3, numberOfStars > 2);
}

void MissionInfoPage::NextPage() {
    // On the last mission nothing slides and number stays; only the objective and stars are
    // written again.
    if (number + 1 <= lastIndex()) {
        lw::Object* moved = playButton.get();
        // The completed count is also the index of the last open mission. With 2 completed,
        // indices 0 to 2 are open and stepping from 2 to 3 swaps in the lock. No else is needed:
        // if the next mission is open, so is the one being left, and the play control is already
        // active.
        if (number + 1 > totalUnlockedLevels) {
            laneway_garage::setActive(playButton, false);
            laneway_garage::setActive(locked, true);
            moved = locked.get();
        }
        slideUp(moved);
        ++number;
        showPage(number);
        if (lw::Object* info = infoParent.get())
            lw::Tween::moveFrom(info, {1.5f, 0.0f, 0.0f},
                                {.duration = 0.5f, .ease = lw::Ease::easeOutBack, .axes = lw::Axes::x});
    }
    showObjectiveAndStars();
}

void MissionInfoPage::PrevPage() {
    // Handles a step that lands on index 1 or higher; landing on 0 is dealt with below. With 2
    // completed, going from 4 to 3 keeps the lock, and going from 3 to 2 brings the play control
    // back.
    if (number - 1 >= 1) {
        if (number - 1 <= totalUnlockedLevels) {
            laneway_garage::setActive(playButton, true);
            slideUp(playButton.get());
            laneway_garage::setActive(locked, false);
        } else {
            slideUp(locked.get());
        }
    }
    if (number > 0) {
        --number;
        // Skips the comparison with the completed count, so even a negative stored count leaves
        // this mission playable.
        if (number == 0) {
            // The first mission of a theme is always open.
            laneway_garage::setActive(playButton, true);
            slideUp(playButton.get());
            laneway_garage::setActive(locked, false);
        }
        showPage(number);
        if (lw::Object* info = infoParent.get())
            lw::Tween::moveFrom(info, {-1.5f, 0.0f, 0.0f},
                                {.duration = 0.5f, .ease = lw::Ease::easeOutBack, .axes = lw::Axes::x});
    }
    showObjectiveAndStars();
}

// Callers pass whatever their reference yields, so a null object has to be accepted here.
void MissionInfoPage::slideUp(lw::Object* o) {
    if (o) lw::Tween::moveFrom(o, {0.0f, -1.0f, 0.0f}, {.duration = 0.5f, .ease = lw::Ease::linear, .axes = lw::Axes::y});
}

void MissionInfoPage::showPage(int n) {
    laneway_garage::setPicture(missionsTitle.get(), laneway_garage::entry(missions, n, noText));
    // The figures the mission manager pays and the results page awards by:
    // the roster's, for mission number n + 1 of the chosen theme.
    const RosterMission* mission = Roster::of(world().content()).mission(StaticVariables::selectedThemeNumber, n + 1);
    // Takes a pointer to the roster field to print, so one null check covers all three figures. A
    // mission the roster lacks reads "Mission Reward ?".
    const auto figure = [mission](int RosterMission::*value) {
        return mission ? std::to_string(mission->*value) : std::string("?");
    };
    laneway_garage::setText(missionReward, "Mission Reward " + figure(&RosterMission::reward));
    laneway_garage::setText(star2Val, figure(&RosterMission::twoStars));
    laneway_garage::setText(star3Val, figure(&RosterMission::threeStars));
}

void MissionInfoPage::showObjectiveAndStars() {
    using S = StaticVariables;
    const int theme = S::selectedThemeNumber;
    laneway_garage::setText(objective, ObjectiveText(theme, number));
    // Gives the last branch below a lasting vector to refer to, so the choice binds a reference
    // without copying any star list.
    static const std::vector<int> none;
    const std::vector<int>& stars = theme == 1   ? S::unlockedStarsTheme1
                                    : theme == 2 ? S::unlockedStarsTheme2
                                    : theme == 3 ? S::unlockedStarsTheme3
                                                 : none;
    // A mission with no stored entry counts as 0 stars.
    SetStars(laneway_garage::entry(stars, number, 0));
}

std::string MissionInfoPage::ObjectiveText(int theme, int index) {
    if (theme == 2) return "Avoid Getting Busted";
    if (theme != 1 && theme != 3) return {};
    // From here on the theme is 1 or 3, which is what lets goal treat everything other than 1 as
    // destruction.
    std::string text = laneway_garage::entry(theme == 1 ? stuntLevelsObj : destructLevelsObj, index, noText);
    const size_t at = text.find(targetMark);
    // Texts without the mark return before goal is called, so they never cause the driving scene
    // to be loaded.
    if (at == std::string::npos) return text;
    const std::optional<int> target = goal(theme, index);
    // Only the first mark is replaced. With a goal of 12, "Hit {target} cars" becomes "Hit 12
    // cars"; without a goal it becomes "Hit ? cars".
    text.replace(at, targetMark.size(), target ? std::to_string(*target) : std::string("?"));
    return text;
}

std::optional<int> MissionInfoPage::goal(int theme, int index) {
    if (!goalsRead_) {
        // Set before the load, so a failed read is neither repeated nor logged again on later
        // pages.
        goalsRead_ = true;
        std::string error;
        const lw::Content* content = world().content();
        // Shared with the drive's load: the garage's briefing decodes the
        // driving scene the player is about to open.
        const auto scene = content ? content->scene(levelsScene, &error) : nullptr;
        if (!scene) {
            lw::Log::error(logTag, "briefing \"" + object().path() + "\": cannot read the mission goals from scene \"" +
                                       levelsScene + "\"" + (error.empty() ? "" : ": " + error));
        } else {
            stuntGoals_ = readGoals(*scene, "_stuntLevels");
            destructionGoals_ = readGoals(*scene, "_destruction");
        }
    }
    const auto& goals = theme == 1 ? stuntGoals_ : destructionGoals_;
    // Must outlive g, because entry may return a reference to it.
    const std::optional<int> none;
    const std::optional<int>& g = laneway_garage::entry(goals, index, none);
    // insert reports true only the first time a pair is added, which limits the warning to once
    // per mission. A level that exists without a `_val` holds 0, so it shows "0" and does not
    // warn.
    if (!g && warned_.insert({theme, index}).second) {
        lw::Log::warning(logTag, "no level description for theme " + std::to_string(theme) + " mission " +
                                     std::to_string(index + 1) + " in scene \"" + levelsScene +
                                     "\"; its briefing shows no goal");
    }
    return g;
}
