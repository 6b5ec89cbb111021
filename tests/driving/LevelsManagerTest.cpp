// Level assembly in the driving scene: the road, the level's objects, the
// objective goal, the start, the tutorial flag, and a level that is missing.
#include "driving/DrivingWorld.h"

namespace laneway_test {
namespace {

using S = StaticVariables;

// The level is built in the first frame, not while the scene loads. A test can therefore change
// the manager that prepare() returns, then call frame() and look at what was built from the
// change.
class Levels : public DrivingWorld {
protected:
    // The scene loaded for a theme and mission, its first frame still to come.
    LevelsManager* prepare(int theme, int level, const char* tutoShown = "true") {
        // The choice lives in statics that outlast a scene, so each call sets all four again and a
        // case in a loop never inherits the one before. Every call also loads the scene anew: use
        // the manager it returns, not one from an earlier case.
        S::selectedThemeNumber = theme;
        S::selectedLevelNumber = level;
        S::selectedCartoShow = 1;
        S::tutoShown = tutoShown;
        load("GameScene1");
        return component<LevelsManager>("GameManager");
    }
    // Collects by name prefix, in the order of the world's roots. The road test compares this list
    // index by index with the road entries, so it also checks the order in which they were laid.
    std::vector<lw::Object*> segments() const {
        std::vector<lw::Object*> out;
        for (lw::Object* o : world->roots())
            if (o->name().rfind("Segment_", 0) == 0) out.push_back(o);
        return out;
    }
    // The car controller sits on a child object; its parent is what the level places at the start.
    lw::Object* root() const { return CarController::_carControl->object().parent(); }
};

TEST_F(Levels, TheRoadIsLaidSegmentBySegmentFromTheFirstOneBehindTheOrigin) {
    LevelsManager* levels = prepare(1, 1);
    // Mission 1 is entry 0 of its theme's list. The change has to come before frame(), which reads
    // it.
    levels->_stuntLevels[0]._roadTypes = {cityType::city1, cityType::tunnel, cityType::rocks2};
    frame();
    const std::vector<lw::Object*> road = segments();
    ASSERT_EQ(road.size(), 3u);
    const char* names[] = {"Segment_city1", "Segment_tunnel", "Segment_rocks2"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(road[i]->name(), names[i]);
        // The origins step by one segment length: -4210, 0 and 4210 for the three entries.
        EXPECT_EQ(road[i]->transform().position(), glm::vec3(0, 0, -4210.0f + 4210.0f * float(i)));
        EXPECT_NEAR(road[i]->transform().eulerAngles().y, 180.0f, 1e-3f);
        // Turned round, the segment runs from its origin 4210 toward +z.
        const lw::Bounds b = road[i]->get<lw::Collider>()->bounds();
        // Each segment must begin where the one before ends: entry 0 covers -4210 to 0, entry 1
        // covers 0 to 4210. A gap or an overlap would fail here.
        EXPECT_NEAR(b.min.z, -4210.0f + 4210.0f * float(i), 0.01f);
        EXPECT_NEAR(b.max.z, 4210.0f * float(i), 0.01f);
    }
    EXPECT_EQ(levels->_currentLevel._roadTypes.size(), 3u);
    EXPECT_EQ(levels->_currentLevel._type, LevelDesigner::GameType::Stunts);
}

TEST_F(Levels, TheChosenLevelIsSwitchedOnAndTheCarPutAtItsStart) {
    struct Case {
        int theme;
        const char* group;
        LevelDesigner::GameType type;
    };
    const Case cases[] = {{1, "Levels/Stunts", LevelDesigner::GameType::Stunts},
                          {2, "Levels/GetAway", LevelDesigner::GameType::PoliceEscape},
                          {3, "Levels/Destruction", LevelDesigner::GameType::Destruction}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        LevelsManager* levels = prepare(c.theme, 1);
        // Taken before the first frame, to show below that placing the car moves it without
        // turning it.
        const glm::quat heading = root()->transform().rotation();
        frame();
        // Themes count from 1 and the game types from 0, so theme 3 gives type 2.
        EXPECT_EQ(int(levels->selectedGameType), c.theme - 1);
        EXPECT_EQ(levels->selectedLevel, 1);
        EXPECT_EQ(levels->_currentLevel._type, c.type);
        EXPECT_TRUE(active(std::string(c.group) + "/Level1"));
        for (const char* other : {"Levels/Stunts", "Levels/GetAway", "Levels/Destruction"})
            EXPECT_EQ(active(other), std::string(other) == c.group) << other;
        const glm::vec3 start = find(std::string(c.group) + "/Level1/Start")->transform().position();
        // The root was placed at the start in the first frame and has moved on one frame since.
        EXPECT_NEAR(glm::distance(root()->transform().position(), start + glm::vec3(0, 0, 150.0f * dt)), 0.0f, 1e-3f);
        EXPECT_EQ(root()->transform().rotation(), heading);
        EXPECT_EQ(GameManager::_manager->targetScore, int(levels->_currentLevel._val));
        EXPECT_EQ(segments().size(), 2u);
    }
}

TEST_F(Levels, AnEmptyRoadStillSwitchesTheLevelOnAndPlacesTheCar) {
    LevelsManager* levels = prepare(3, 1);
    levels->_destruction[0]._roadTypes.clear();
    frame();
    EXPECT_TRUE(segments().empty());
    EXPECT_TRUE(active("Levels/Destruction/Level1/TrafficCar1"));
    // The 2.5 is one frame of travel, 150 per second at 60 frames per second.
    EXPECT_NEAR(root()->transform().position().z, find("Levels/Destruction/Level1/Start")->transform().position().z + 2.5f,
                1e-3f);
}

TEST_F(Levels, TheObjectiveGoalIsTruncatedTowardZero) {
    // The negative goal tells truncation from rounding down, which would give -13; 12.9 tells it
    // from rounding to nearest, which would give 13.
    const std::pair<float, int> cases[] = {{12.9f, 12}, {-12.9f, -12}, {3.0f, 3}, {0.5f, 0}};
    for (const auto& [goal, target] : cases) {
        SCOPED_TRACE(goal);
        LevelsManager* levels = prepare(1, 1);
        levels->_stuntLevels[0]._val = goal;
        frame();
        EXPECT_EQ(GameManager::_manager->targetScore, target);
    }
}

TEST_F(Levels, TheFirstDriveMarksTheTutorialShown) {
    struct Case {
        const char* before;
        const char* after;
        bool written;
    };
    const Case cases[] = {{"false", "true", true}, {"true", "true", false}, {"", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // A fresh store for each case: the "true" written by the first would otherwise still be
        // there when the second checks that nothing was written.
        lw::Prefs::install(std::make_unique<lw::MemoryPrefStore>());
        prepare(1, 1, c.before);
        frame();
        EXPECT_EQ(S::tutoShown, c.after);
        EXPECT_EQ(lw::Prefs::getString("TutorialShown"), c.written ? "true" : "");
        // The mission manager, first on the object, read the flag before it changed.
        EXPECT_EQ(active("Levels/Stunts/Level1/TutorialVolumes"), std::string(c.before) != "true");
    }
}

TEST_F(Levels, ALevelThatCannotBeBuiltIsReportedAndLeftForTheGarage) {
    struct Case {
        int theme, mission;
        // Runs between the load and the first frame. It is null where the theme and mission alone
        // already lead to the error.
        std::function<void(LevelsManager&)> spoil;
        const char* message;
    };
    // Cutting the templates to one leaves road entry 0 buildable and fails at entry 1, so that
    // case shows that no segment stays behind from a road that fails partway.
    const Case cases[] = {
        {2, 6, nullptr, "[levels] error: no level description for theme 2 mission 6; back to the garage"},
        {0, 1, nullptr, "[levels] error: no level description for theme 0 mission 1; back to the garage"},
        {3, 0, nullptr, "[levels] error: no level description for theme 3 mission 0; back to the garage"},
        {1, 1, [](LevelsManager& l) { l._roads.resize(1); },
         "[levels] error: level \"Stunt run 1\" (theme 1 mission 1): road entry 1 is city2, which has no segment "
         "template; back to the garage"},
        {1, 1, [](LevelsManager& l) { l._stuntLevels[0]._startPos = nullptr; },
         "[levels] error: level \"Stunt run 1\" (theme 1 mission 1) has no start position; back to the garage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        LevelsManager* levels = prepare(c.theme, c.mission);
        if (c.spoil) c.spoil(*levels);
        // Opened after the load, so it holds only what the first frame logs.
        lw::LogCapture log;
        frame();
        EXPECT_TRUE(log.contains(c.message)) << log.text();
        EXPECT_TRUE(segments().empty()) << "nothing is half-built";
        EXPECT_FALSE(active("Levels/Stunts/Level1"));
        world->setTimeScale(0.0f); // a pause does not hold the way back
        // The two waits bracket the delay: still in the scene after 2.9 seconds, gone by 3.1.
        seconds(2.9);
        EXPECT_EQ(world->sceneName(), "GameScene1");
        seconds(0.2);
        // The way back passes through the loading scene, which holds the garage as its
        // destination.
        EXPECT_EQ(world->sceneName(), "Loading");
        EXPECT_EQ(Loading::levelname, "Garage");
    }
}

} // namespace
} // namespace laneway_test
