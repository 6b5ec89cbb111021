#include "driving/LevelsManager.h"

#include "driving/CarController.h"
#include "driving/EndlessRoad.h"
#include "driving/GameManager.h"
#include "platform/core/FieldTraits.h"
#include "platform/prefs/Prefs.h"
#include "progress/DailyRoad.h"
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

    // An endless or daily road is laid by the endless road instead of a mission.
    if (S::selectedRoad != RoadKind::mission) {
        layEndlessRoad();
        return;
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

void LevelsManager::layEndlessRoad() {
    using S = StaticVariables;
    // The road and its chunk table come with the road: a mission's scene
    // holds nothing of it, so the missions are built and play as before.
    std::string error;
    const lw::Content* content = world().content();
    const lw::Template* road = content ? content->findTemplate(endlessTemplate, &error) : nullptr;
    lw::Object* levels = world().find("Levels");
    if (!road || !levels) {
        giveUp("the endless road cannot be laid: " + (road ? std::string("no \"Levels\" object") : error));
        return;
    }
    lw::Object* o = world().instantiate(*road, levels);
    EndlessRoad* endless = o ? o->get<EndlessRoad>() : nullptr;
    if (!endless) {
        giveUp(std::string("the endless road cannot be laid: ") + endlessTemplate + " has no EndlessRoad");
        return;
    }
    // The daily road is the same for everyone on a day; an endless road
    // draws its seed from the run's own seeded source, so a run with the
    // same --seed lays the same road.
    const bool daily = S::selectedRoad == RoadKind::daily;
    const int theme = daily ? DailyRoad::themeOf(S::dailyDay) : S::selectedThemeNumber;
    uint64_t seed = 0;
    if (daily) {
        seed = DailyRoad::seedOf(S::dailyDay);
    } else {
        lw::Random& random = world().random();
        seed = uint64_t(random.next()) << 32;
        seed |= random.next();
    }
    if (!endless->begin(theme, seed)) giveUp("the endless road of theme " + std::to_string(theme) + " cannot be laid");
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
