#pragma once
// Builds the chosen mission in the driving scene at its first frame: picks the
// level description of the theme and mission, lays the road out of segment
// templates (4210 units each, the first one behind the origin), switches the
// level's own objects on, hands the objective goal to the mission manager and
// puts the car at the level's start. It also marks the in-game tutorial as
// shown from the first drive on.
//
// It sits on the manager object after the mission manager, whose first frame
// must read the tutorial flag before this one sets it.
#include "driving/LevelDesigner.h"
#include "platform/core/Engine.h"

#include <string>
#include <vector>

class LevelsManager : public lw::Component {
public:
    // The mode being played: the theme number minus 1.
    enum class GameType { Stunts, PoliceEscape, Destruction };
    friend const std::vector<std::string>& lwEnumNames(GameType*) {
        static const std::vector<std::string> names{"Stunts", "PoliceEscape", "Destruction"};
        return names;
    }

    static constexpr float segmentLength = 4210.0f;
    // The endless and daily roads: the road's object with its chunk table.
    static constexpr const char* endlessTemplate = "levels/endless/Endless";

    std::vector<lw::TemplateRef> _roads; // entry k: the segment template of cityType k
    GameType selectedGameType = GameType::Stunts;
    int selectedLevel = 0; // mission number, 1 to the theme's missions in the roster
    std::vector<LevelDesigner> _stuntLevels; // entry i: mission i + 1 of theme 1
    std::vector<LevelDesigner> _policeEscapeLevels;
    std::vector<LevelDesigner> _destruction;
    LevelDesigner _currentLevel;

    void onEnable() override;
    void onFirstFrame() override;
    // Leaves a drive whose level cannot be built.
    void BackToGarage();

    static void declare(lw::TypeBuilder<LevelsManager>& t);

private:
    void readSelection();
    // Lays the endless or daily road (EndlessRoad) in place of a mission.
    void layEndlessRoad();
    // The chosen level, or null after logging why there is none.
    LevelDesigner* chooseLevel();
    bool checkLevel(const LevelDesigner& level);
    // Logs why the level cannot be built and schedules the way back.
    void giveUp(const std::string& why);
};
