#include "driving/LevelsManager.h"

#include "driving/CarController.h"
#include "driving/GameManager.h"
#include "platform/core/FieldTraits.h"
#include "platform/prefs/Prefs.h"
#include "progress/Loading.h"
#include "progress/StaticVariables.h"
#include "progress/ProgressRecord.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

LW_REGISTER_COMPONENT(LevelsManager);

void LevelsManager::declare(lw::TypeBuilder<LevelsManager>& t) {
    LW_FIELD(t, _roads);
    LW_FIELD(t, selectedGameType);
    LW_FIELD(t, selectedLevel).range(0, 1000);
    LW_FIELD(t, _stuntLevels);
    LW_FIELD(t, _policeEscapeLevels);
    LW_FIELD(t, _destruction);
    LW_FIELD(t, _currentLevel);
    t.message("BackToGarage", &LevelsManager::BackToGarage);
}

namespace {
constexpr const char* logTag = "levels";
// The drive is left a moment after the error, on real time so that a pause
// cannot hold it there.
constexpr float backToGarageDelay = 3.0f;
} // namespace

void LevelsManager::onEnable() { readSelection(); }

void LevelsManager::readSelection() {
    selectedGameType = GameType(StaticVariables::selectedThemeNumber - 1);
    selectedLevel = StaticVariables::selectedLevelNumber;
}

void LevelsManager::onFirstFrame() {
    using S = StaticVariables;
    // The selection cannot change between activation and now in the game; a
    // run that sets it from outside (the headless runner) does so in between.
    readSelection();

    // 1) From the first drive on the tutorial counts as shown.
    if (S::tutoShown == "false") {
        S::tutoShown = "true";
        ProgressRecord::save(S::tutoShown);
    }

    // 2) The level of this theme and mission, checked whole before anything is built.
    LevelDesigner* level = chooseLevel();
    if (!level || !checkLevel(*level)) return;
    _currentLevel = *level;

    // 3) The road: segment i starts at z = 4210 (i - 1), turned to face +z.
    const glm::quat turned = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    for (size_t i = 0; i < level->_roadTypes.size(); ++i) {
        const lw::Template* segment = _roads[size_t(level->_roadTypes[i])].get();
        world().instantiate(*segment, glm::vec3(0.0f, 0.0f, -segmentLength + segmentLength * float(i)), turned);
    }

    // 4) The level's own objects.
    lw::Object* objects = level->_levelParent.get();
    if (lw::Object* group = objects->parent()) group->setActive(true);
    objects->setActive(true);

    // 5) The objective goal, truncated toward zero.
    if (GameManager* gm = GameManager::_manager) {
        const double goal = std::trunc(double(level->_val));
        gm->targetScore = int(std::clamp(goal, double(std::numeric_limits<int>::min()),
                                         double(std::numeric_limits<int>::max())));
    }

    // 6) The car's moving root to the start; its heading stays.
    CarController* car = CarController::_carControl;
    lw::Object* root = car ? car->object().parent() : nullptr;
    if (root)
        root->transform().setPosition(level->_startPos->transform().position());
    else
        lw::Log::error(logTag, "no car with a moving root to place at the start");
}

LevelDesigner* LevelsManager::chooseLevel() {
    std::vector<LevelDesigner>* levels = nullptr;
    LevelDesigner::GameType type = LevelDesigner::GameType::Stunts;
    switch (selectedGameType) {
    case GameType::Stunts: levels = &_stuntLevels, type = LevelDesigner::GameType::Stunts; break;
    case GameType::PoliceEscape: levels = &_policeEscapeLevels, type = LevelDesigner::GameType::PoliceEscape; break;
    case GameType::Destruction: levels = &_destruction, type = LevelDesigner::GameType::Destruction; break;
    }
    const int index = selectedLevel - 1;
    if (!levels || index < 0 || index >= int(levels->size())) {
        giveUp("no level description for theme " + std::to_string(int(selectedGameType) + 1) + " mission " +
               std::to_string(selectedLevel));
        return nullptr;
    }
    LevelDesigner& level = (*levels)[size_t(index)];
    level._type = type;
    return &level;
}

bool LevelsManager::checkLevel(const LevelDesigner& level) {
    const std::string which = "level \"" + level.name + "\" (theme " + std::to_string(int(selectedGameType) + 1) +
                              " mission " + std::to_string(selectedLevel) + ")";
    for (size_t i = 0; i < level._roadTypes.size(); ++i) {
        const auto k = size_t(level._roadTypes[i]);
        if (k >= _roads.size() || !_roads[k]) {
            giveUp(which + ": road entry " + std::to_string(i) + " is " + lw::enumName(level._roadTypes[i]) +
                   ", which has no segment template");
            return false;
        }
    }
    if (!level._startPos) {
        giveUp(which + " has no start position");
        return false;
    }
    if (!level._levelParent) {
        giveUp(which + " has no level parent");
        return false;
    }
    return true;
}

void LevelsManager::giveUp(const std::string& why) {
    lw::Log::error(logTag, why + "; back to the garage");
    invoke("BackToGarage", backToGarageDelay, lw::TimeMode::Unscaled);
}

void LevelsManager::BackToGarage() { Loading::Open("Garage"); }
