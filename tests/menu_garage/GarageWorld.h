#pragma once
// The real "Garage" scene with its screen buttons, opened on a progress record
// written into the preference store first (the scene's progress loader reads
// it), and taps on its buttons by name.
#include "../ui/UiWorld.h"

#include "menu_garage/GarageTuto.h"
#include "menu_garage/GarageUIController.h"
#include "menu_garage/MenuCamera.h"
#include "menu_garage/MissionInfoPage.h"
#include "menu_garage/MissionSelectionBars.h"
#include "platform/prefs/Prefs.h"

#include <string>

namespace laneway_test {

class GarageWorld : public UiWorld {
protected:
    // A used store: the progress loader keeps it as it is (no first-run values).
    void storeProgress(const std::string& cars, int money, int gold, int currentCar = 1,
                       const std::string& tutorialShown = "true") {
        lw::Prefs::setString("UnlockedCars", cars);
        lw::Prefs::setInt("TotalMoney", money);
        lw::Prefs::setInt("TotalGold", gold);
        lw::Prefs::setInt("CurrentlyUsingCar", currentCar);
        lw::Prefs::setString("GarageTutorialShown", tutorialShown);
        for (const char* key : {"UnlockedTheme1Stars", "UnlockedTheme2Stars", "UnlockedTheme3Stars"})
            lw::Prefs::setString(key, "0_0_0_0_0_");
    }
    void stars(int stunt, int getAway, int destruction) {
        lw::Prefs::setInt("StuntLevelStars", stunt);
        lw::Prefs::setInt("GetAwayLevelStars", getAway);
        lw::Prefs::setInt("DestroyLevelStars", destruction);
    }
    // Loads the garage and runs its first frame (start-up and button sizing).
    void openGarage() {
        load("Garage");
        frame();
        ASSERT_NE(garage(), nullptr);
    }
    GarageUIController* garage() const { return GarageUIController::_garageUi; }
    MissionInfoPage* briefing() const { return component<MissionInfoPage>("BriefingPage"); }
    GarageTuto* tutorial() const { return component<GarageTuto>("GarageCamera"); }
    MenuCamera* camera() const { return component<MenuCamera>("GarageCamera"); }

    // A finger down and up on the middle of a screen button.
    void tapButton(const std::string& path) {
        lw::ScreenImage* button = image(path);
        ASSERT_NE(button, nullptr) << path;
        const glm::vec2 c = button->screenRect().center();
        tapAt(c.x, c.y);
    }
    bool imageOn(const std::string& path) const {
        const lw::ScreenImage* i = image(path);
        return i && i->enabled() && i->object().activeInScene();
    }
    std::string text(const std::string& path) const {
        const auto* t = component<lw::ScreenText>(path);
        return t ? t->text : "<none>";
    }
    float localX(const std::string& path) const { return find(path)->transform().localPosition().x; }
    float x(const std::string& path) const { return find(path)->transform().position().x; }
    int activeCar() const {
        int shown = 0;
        for (int i = 1; i <= 5; ++i)
            if (active("Stage/Turntable/Car" + std::to_string(i))) shown = shown ? -1 : i;
        return shown; // -1 when more than one shows
    }
};

} // namespace laneway_test
