#pragma once
// The mission briefing of the garage: one mission of the chosen theme at a
// time, with its title picture, objective, reward, the scores for two and
// three stars and the stars already earned; paging to the next and previous
// mission shows a lock sign instead of the play control for a mission that is
// not open yet.
//
// The objectives of the "StuntRun" and "Destruction" missions are texts in
// scene data; "{target}" in them is replaced by the goal of that mission's
// level description in the driving scene (levelsScene), the same number the
// driving scene's objective counter shows, so the briefing never promises
// something the level does not ask.
#include "platform/core/Engine.h"
#include "platform/gui/ScreenText.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

class MissionInfoPage : public lw::Component {
public:
    std::vector<lw::ObjectRef> title; // theme titles; only the chosen theme's is active
    lw::ObjectRef missionsTitle;      // mission title picture
    lw::ObjectRef locked;             // lock sign of a mission that is not open yet
    lw::ObjectRef playButton;
    lw::Ref<lw::ScreenText> missionReward;
    lw::Ref<lw::ScreenText> objective;
    lw::Ref<lw::ScreenText> star2Val;
    lw::Ref<lw::ScreenText> star3Val;
    std::vector<std::string> missions; // title pictures by mission index
    int number = 0;                    // index of the shown mission, 0 to the theme's last
    int totalUnlockedLevels = 0;       // missions completed in the chosen theme
    std::vector<std::string> stuntLevelsObj;
    std::vector<std::string> destructLevelsObj;
    lw::ObjectRef infoParent; // the block of mission details that slides on a page change
    lw::ObjectRef star1, star2, star3;
    std::string levelsScene = "GameScene1"; // where the level descriptions (and their goals) are

    void onFirstFrame() override;
    void OnStartGo();
    void SetStars(int numberOfStars);
    void NextPage();
    void PrevPage();

    // The objective text of a mission as the briefing shows it.
    std::string ObjectiveText(int theme, int index);

    static void declare(lw::TypeBuilder<MissionInfoPage>& t);

private:
    void showPage(int n);
    void showObjectiveAndStars();
    void slideUp(lw::Object* o);
    int lastIndex() const; // the chosen theme's last mission in the roster
    std::optional<int> goal(int theme, int index);

    bool goalsRead_ = false;
    std::vector<std::optional<int>> stuntGoals_, destructionGoals_;
    std::set<std::pair<int, int>> warned_; // (theme, index): a mission without a goal is reported once
};
