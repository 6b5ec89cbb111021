// The garage camera's drags and idle orbit, the drag-turned light, and the
// first-visit tutorial: its path through the pages and what it blocks.
#include "GarageWorld.h"

#include "menu_garage/CameraTouchMovementControl.h"
#include "platform/render/Camera.h"

#include <cmath>

namespace laneway_test {
namespace {

using S = StaticVariables;

class GarageCamera : public GarageWorld {
protected:
    void SetUp() override {
        GarageWorld::SetUp();
        // The progress must be stored before the garage opens, as opening reads it. The string
        // marks the first car as owned.
        storeProgress("1_0_0_0_0_", 0, 0, 1);
        openGarage();
        wait(2.1); // past the ease-in: the orbit phase
        ASSERT_TRUE(camera()->_rotateAround);
    }
    // The camera's heading round the car, degrees.
    float heading() const {
        const glm::vec3 d = find("GarageCamera")->transform().position() - find("Stage/LookPoint")->transform().position();
        return glm::degrees(std::atan2(d.x, d.z));
    }
    // Euler angles may come back as 0 to 360, so an upward tilt of 10 degrees can read as 350;
    // this turns it into -10 and makes it comparable with the limits.
    float pitch() const {
        const float x = find("GarageCamera")->transform().localEulerAngles().x;
        return x > 180.0f ? x - 360.0f : x;
    }
};

TEST_F(GarageCamera, WithoutADragItOrbitsOneDegreeASecondTheNegativeWay) {
    const float before = heading();
    wait(1.0);
    EXPECT_NEAR(lw::deltaAngle(before, heading()), -1.0f, 0.05f);
}

TEST_F(GarageCamera, AHorizontalDragSetsTheRateThatTheNextFrameTurnsBy) {
    press(400, 640); // open space over the car
    slide(410, 640);
    EXPECT_FLOAT_EQ(camera()->xOffset, 10.0f) << "+10 px with response 2, halved at the end of the frame";
    const float before = heading();
    frame();
    // The camera turns at ten times xOffset in degrees a second: 10 gives 100, so one frame turns
    // it by 100 * dt. The idle offset of 0.1 gives the orbit's 1 degree a second by the same rule.
    EXPECT_NEAR(lw::deltaAngle(before, heading()), 100.0f * dt, 0.01f);
    release(410, 640);
    EXPECT_FALSE(camera()->isSingleTouchEnabled);
    // The rate is halved frame by frame after the finger lifts. From 10 it takes seven halvings to
    // fall below the idle 0.1, so half a second leaves only the orbit to be measured.
    wait(0.5);
    const float after = heading();
    wait(1.0);
    EXPECT_NEAR(lw::deltaAngle(after, heading()), 1.0f, 0.05f) << "the idle orbit follows the last drag";
}

TEST_F(GarageCamera, VerticalDragsAreLimitedInRateAndPitch) {
    press(400, 640);
    slide(400, 740);
    EXPECT_FLOAT_EQ(camera()->yOffset1, 5.0f) << "200 clamped to 10, then halved";
    release(400, 740);
    wait(0.5); // the tilt rate dies away
    // The pitch is set straight to 70, beyond the limit, once the drag's rate is gone. The single
    // frame that follows can then bring it to 50 only through the limit itself.
    auto t = &find("GarageCamera")->transform();
    glm::vec3 e = t->localEulerAngles();
    t->setLocalEulerAngles({70.0f, e.y, e.z});
    frame();
    EXPECT_NEAR(pitch(), 50.0f, 0.01f);
}

TEST_F(GarageCamera, DragsCountOnlyOnTheCarPage) {
    garage()->OnCarSelectionPlay();
    press(400, 640);
    slide(480, 640);
    EXPECT_FALSE(camera()->isSingleTouchEnabled);
    // The sign depends on the orbit's direction, so only the size is compared. A drag of 80 px
    // that got through would leave a far larger offset.
    EXPECT_NEAR(std::abs(camera()->xOffset), 0.1f, 1e-4f) << "only the idle orbit";
}

TEST_F(GarageCamera, TheLightTurnsWithOneFingerWithinItsPitchLimits) {
    lw::Object* light = find("KeyLight");
    ASSERT_EQ(CameraTouchMovementControl::Instance, light->get<CameraTouchMovementControl>());
    EXPECT_FLOAT_EQ(lw::Camera::main()->layerCullDistances[13], 50.0f);
    EXPECT_FLOAT_EQ(lw::Camera::main()->layerCullDistances[19], 50.0f);
    // Layer 12 is checked as an untouched neighbour: only the chosen layers get a distance of
    // their own.
    EXPECT_FLOAT_EQ(lw::Camera::main()->layerCullDistances[12], 0.0f);
    const float yaw = light->transform().eulerAngles().y;
    press(400, 640);
    slide(500, 640);
    EXPECT_GT(std::abs(light->transform().eulerAngles().y - yaw), 5.0f);
    // Twenty moves of 100 px end at y = 640 - 2000 = -1360, far more than the pitch range needs,
    // so the light is sure to be held at its limit. The release below uses the same end point.
    for (int i = 0; i < 20; ++i) slide(500, 640.0f - 100.0f * float(i + 1));
    // The allowed pitch of 10 to 80 never crosses zero, so this angle needs no conversion like the
    // one in pitch().
    const float p = light->transform().eulerAngles().x;
    EXPECT_GE(p, 10.0f - 1e-3f);
    EXPECT_LE(p, 80.0f + 1e-3f);
    EXPECT_NEAR(p, 80.0f, 0.01f) << "dragging down tips it to the limit";
    release(500, -1360);
}

class GarageTutorial : public GarageWorld {
protected:
    glm::vec3 hand() const { return find("TutorialHand")->transform().position(); }
    glm::vec3 place(const char* name) const { return find(std::string("TutorialPlaces/") + name)->transform().position(); }
};

// Each step moves the pointer to its next place at once but hides its image for about a second.
// Position is therefore checked right after a tap, and visibility only after a wait.
TEST_F(GarageTutorial, TheFirstVisitLeadsFromTheGoldPurchaseToTheFirstMission) {
    openGarage(); // a new store
    ASSERT_TRUE(tutorial()->tutoShowing);
    EXPECT_EQ(lw::Prefs::getString("GarageTutorialShown"), "true") << "recorded as soon as it starts";
    EXPECT_EQ(hand(), place("Buy"));
    EXPECT_FALSE(imageOn("TutorialHand"));
    wait(1.0);
    EXPECT_TRUE(imageOn("TutorialHand"));

    tapButton("CarPage/Bottom/BuyGold");
    EXPECT_EQ(lw::Prefs::getString("UnlockedCars"), "1_0_0_0_0_");
    EXPECT_EQ(S::totalGameGold, 0);
    EXPECT_EQ(lw::Prefs::getInt("TotalGold"), 0);
    EXPECT_EQ(hand(), place("Play"));
    EXPECT_FALSE(imageOn("TutorialHand"));
    wait(1.05);
    EXPECT_TRUE(imageOn("TutorialHand"));

    tapButton("CarPage/Bottom/CarSelectionPlay");
    EXPECT_TRUE(active("ThemePage"));
    EXPECT_TRUE(active("ThemePage/Cards/Glow"));
    EXPECT_EQ(hand(), place("StuntRun"));
    wait(1.05);
    tapButton("ThemePage/Cards/StuntRun");
    EXPECT_TRUE(active("BriefingPage"));
    EXPECT_EQ(hand(), place("MissionPlay"));
    // A result of 0 from find means that the text begins with "Make ", not merely that it contains
    // it.
    EXPECT_EQ(text("BriefingPage/Info/Objective").find("Make "), 0u);
    wait(1.05);
    tapButton("BriefingPage/MissionPlay");
    EXPECT_EQ(S::selectedThemeNumber, 1);
    EXPECT_EQ(S::selectedLevelNumber, 1);
    EXPECT_EQ(lw::Prefs::getInt("CurrentlyUsingCar"), 1);
    frame();
    EXPECT_EQ(world->sceneName(), "Loading");
    EXPECT_EQ(Loading::levelname, "GameScene1");
}

TEST_F(GarageTutorial, WhileItShowsEverythingOffItsPathIsRefused) {
    openGarage(); // a new store: the tutorial runs
    S::totalGameGold = 4; // short of gold: the pointer still moves on
    // With 30 stars no theme is locked, so a refusal of themes 2 and 3 further down can only come
    // from the tutorial.
    S::stuntLevelStars = 30; // every theme open by stars
    garage()->BuyCarWithGold();
    // The purchase fails for lack of gold, yet the pointer goes on to Play; a player short of gold
    // would otherwise be stuck on this step.
    EXPECT_EQ(lw::Prefs::getString("UnlockedCars"), "0_0_0_0_0_");
    EXPECT_EQ(hand(), place("Play"));

    garage()->SetCarForward();
    garage()->SetCarDetails(3);
    ClickEventManager::CheckGUIClick(std::string("CAR2"));
    EXPECT_EQ(garage()->carNumber, 1);
    EXPECT_EQ(activeCar(), 1);
    garage()->OnMissionBack();
    EXPECT_EQ(Loading::levelname, "") << "no way back to the menu";

    garage()->OnCarSelectionPlay();
    MissionSelectionBars::ChooseTheme(2);
    MissionSelectionBars::ChooseTheme(3);
    EXPECT_TRUE(active("ThemePage")) << "only the first theme";
    garage()->OnMissionBack();
    EXPECT_TRUE(active("ThemePage"));
    MissionSelectionBars::ChooseTheme(1);
    ASSERT_TRUE(active("BriefingPage"));
    // Four completed missions give the briefing earlier missions to page to. OnStartGo takes up
    // the new count, and the number staying at 4 then shows that paging was refused and had not
    // simply reached an end.
    S::theme1CompletedLevels = 4;
    briefing()->OnStartGo();
    garage()->NextMission();
    garage()->PrevMission();
    EXPECT_EQ(briefing()->number, 4) << "no paging";
    garage()->OnMissionBack();
    EXPECT_TRUE(active("BriefingPage"));
}

TEST_F(GarageTutorial, ASecondVisitShowsNoPointerAndBlocksNothing) {
    // The last argument records the tutorial as already shown. Two cars are owned, and moving on
    // to the second proves that the car page is free again.
    storeProgress("1_1_0_0_0_", 0, 0, 1, "true");
    openGarage();
    EXPECT_FALSE(tutorial()->tutoShowing);
    // Twice the time the pointer needs to appear on a first visit, so a late one would be caught.
    wait(2.0);
    EXPECT_FALSE(imageOn("TutorialHand"));
    garage()->SetCarForward();
    EXPECT_EQ(garage()->carNumber, 2);
    garage()->OnCarSelectionPlay();
    EXPECT_FALSE(active("ThemePage/Cards/Glow"));
    garage()->OnMissionBack();
    EXPECT_TRUE(active("CarPage"));
}

} // namespace
} // namespace laneway_test
