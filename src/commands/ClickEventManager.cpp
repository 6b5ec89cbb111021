#include "commands/ClickEventManager.h"

#include "driving/GameManager.h"
#include "driving_screens/ChallengeShare.h"
#include "menu_garage/GarageUIController.h"
#include "menu_garage/GhostSwitchPicture.h"
#include "menu_garage/MenuManager.h"
#include "menu_garage/MissionSelectionBars.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/StaticFields.h"
#include "progress/Loading.h"
#include "progress/StaticVariables.h"
#include "ui/SceneLookup.h"

LW_REGISTER_COMPONENT(ClickEventManager);

void ClickEventManager::declare(lw::TypeBuilder<ClickEventManager>& t) {
    t.message("CheckGUIClick", &ClickEventManager::OnGUIClick);
}
LW_STATIC_FIELD(ClickEventManager, _events);

namespace {
constexpr const char* logTag = "ui";

enum class Lock { none, take };

// One row per button name. The lock, when the row takes it, comes before the
// row's guard and action.
struct Command {
    std::string_view name;
    Lock lock;
    void (*run)();
};

void toggleSound() {
    StaticVariables::soundOff = !StaticVariables::soundOff;
    // The sound button's picture changer there shows the new state and sets the volume.
    if (lw::Object* o = laneway_ui::findActiveByName(lw::World::current(), "AudioEffect"))
        o->sendMessage("ChangeTexture");
}

void toggleGhost() {
    GhostSwitchPicture::Toggle();
    if (lw::Object* o = laneway_ui::findActiveByName(lw::World::current(), "GHOST")) o->sendMessage("ShowGhostSwitch");
}

void togglePause() {
    if (GameManager* manager = GameManager::_manager) manager->OnGamePause();
}

// Main menu rows: each needs the menu's controller and does nothing elsewhere.
template <void (MenuManager::*operation)()>
void onMenu() {
    if (MenuManager* menu = MenuManager::_manager) (menu->*operation)();
}

// The device's back key. In the menu it closes the credits when their back
// button is live, else it runs the menu's general back step; in the garage it
// is the garage's back step; elsewhere (driving, loading) it does nothing.
// The lock is taken only where something happens.
void backFromOutside() {
    if (MenuManager* menu = MenuManager::_manager) {
        const lw::ScreenImage* creditsBack = menu->infoBackButton.get();
        const bool creditsOpen = creditsBack && creditsBack->enabled();
        ClickEventManager::TakeClickLock();
        if (creditsOpen)
            menu->OnCreditBackClick();
        else
            menu->OnStoreBack();
    } else if (GarageUIController* garage = GarageUIController::_garageUi) {
        ClickEventManager::TakeClickLock();
        garage->OnMissionBack();
    }
}

void retryMission() {
    using S = StaticVariables;
    S::reloadClicked = true;
    S::tempSelectedLevel = S::selectedLevelNumber;
    S::tempSelectedTheme = S::selectedThemeNumber;
    Loading::Open("Garage");
}

// The garage's rows: each runs on the live garage controller and does nothing elsewhere.
template <void (GarageUIController::*op)()>
void onGarage() {
    if (GarageUIController* garage = GarageUIController::_garageUi) (garage->*op)();
}

// A theme card's ENDLESS entry: that theme's endless road.
void endless(int theme) {
    if (GarageUIController* garage = GarageUIController::_garageUi) garage->OnEndlessPlay(theme);
}

// A tap on the thumbnail of a neighbouring car steps one car towards it. The
// second test reads the shown car again after the first step, so one tap
// makes at most one step (SetCarForward and SetCarBackward keep to the
// roster's cars).
void toThumbnail(int car) {
    GarageUIController* garage = GarageUIController::_garageUi;
    if (!garage) return;
    if (StaticVariables::selectedCartoShow == car + 1) garage->SetCarBackward();
    if (car > 1 && StaticVariables::selectedCartoShow == car - 1) garage->SetCarForward();
}

// "CAR1", "CAR2", ...: the thumbnail of that car, one name per roster car
// (the garage's strip in scene data has one thumbnail per car). 0 for any
// other name, "CAR01" included.
int thumbnailCar(std::string_view name) {
    constexpr std::string_view prefix = "CAR";
    if (!name.starts_with(prefix) || name.size() == prefix.size() || name.size() > prefix.size() + 4) return 0;
    int car = 0;
    for (const char c : name.substr(prefix.size())) {
        if (c < '0' || c > '9') return 0;
        car = car * 10 + (c - '0');
    }
    return name[prefix.size()] == '0' ? 0 : car;
}

// Names are compared exactly: "menu" and "Menu" differ.
constexpr Command commands[] = {
    {"MenuPlay", Lock::take, [] { Loading::Open("Garage"); }},
    {"settings", Lock::take, onMenu<&MenuManager::OnSettingsClick>},
    {"SettingsHome", Lock::take, onMenu<&MenuManager::OnSettingsHomeClick>},
    {"credit", Lock::take, onMenu<&MenuManager::OnCreditClick>},
    {"infoBack", Lock::take, onMenu<&MenuManager::OnCreditBackClick>},
    // Takes the lock itself, and only in the menu and the garage.
    {"BackFromOutSide", Lock::none, backFromOutside},
    {"CarFront", Lock::take, onGarage<&GarageUIController::SetCarForward>},
    {"CarBack", Lock::take, onGarage<&GarageUIController::SetCarBackward>},
    // "CAR1", "CAR2", ... (one per car, no lock): see thumbnailCar below the table.
    {"BuyCash", Lock::none, onGarage<&GarageUIController::BuyCarWithMoney>},
    {"BuyGold", Lock::none, onGarage<&GarageUIController::BuyCarWithGold>},
    {"CarSelectionPlay", Lock::take, onGarage<&GarageUIController::OnCarSelectionPlay>},
    // Themes 2 and 3 take the lock whether or not the star total opens them.
    {"StuntRun", Lock::take, [] { MissionSelectionBars::ChooseTheme(1); }},
    {"GetAway", Lock::take, [] { MissionSelectionBars::ChooseTheme(2); }},
    {"Destruction", Lock::take, [] { MissionSelectionBars::ChooseTheme(3); }},
    {"MissionPlay", Lock::take, onGarage<&GarageUIController::OnMissionPlayButton>},
    {"Endless1", Lock::take, [] { endless(1); }},
    {"Endless2", Lock::take, [] { endless(2); }},
    {"Endless3", Lock::take, [] { endless(3); }},
    {"DailyRoad", Lock::take, onGarage<&GarageUIController::OnDailyPlay>},
    {"MissionBack", Lock::take, onGarage<&GarageUIController::OnMissionBack>},
    {"NextMission", Lock::take, onGarage<&GarageUIController::NextMission>},
    {"PrevMission", Lock::take, onGarage<&GarageUIController::PrevMission>},
    {"SOUND", Lock::none, toggleSound},
    {"GHOST", Lock::none, toggleGhost},
    {"ChallengeFriend", Lock::none, [] { ChallengeShare::Share(lw::World::current()); }},
    {"resume", Lock::none, togglePause},
    {"retry", Lock::none, retryMission},
    {"Restart", Lock::none, [] { lw::World::current().loadScene(0); }},
    {"Home", Lock::none, [] { Loading::Open("Menu"); }},
    {"next", Lock::take, [] { Loading::Open("Garage"); }},
    // The results page's "menu" leads to the garage; "Home" is the way to the main menu.
    {"menu", Lock::take, [] { Loading::Open("Garage"); }},
};

const Command* find(std::string_view name) {
    for (const Command& c : commands)
        if (c.name == name) return &c;
    return nullptr;
}
} // namespace

void ClickEventManager::onFirstFrame() {
    lw::Object* o = laneway_ui::findActiveByName(world(), "GUIClickEvents");
    _events = o ? o->get<GUIClickEvent>() : nullptr;
    if (!_events)
        lw::Log::error(logTag, "command table \"" + object().path() +
                                   "\": no object \"GUIClickEvents\" with screen buttons in this scene");
}

void ClickEventManager::TakeClickLock() {
    GUIClickEvent* events = _events.get();
    if (!events) return; // no screen buttons in this scene: nothing to hold back
    events->TakeLock();
}

void ClickEventManager::CheckGUIClick(const std::optional<std::string>& clickedGUI) {
    if (!clickedGUI) return;
    lw::Log::info(logTag, *clickedGUI);
    if (const int car = thumbnailCar(*clickedGUI)) {
        toThumbnail(car);
        return;
    }
    const Command* command = find(*clickedGUI);
    if (!command) return;
    if (command->lock == Lock::take) TakeClickLock();
    command->run();
}
