#include "driving_screens/UiElementsManager.h"

#include "driving_screens/MissionCompleteandFail.h"

LW_REGISTER_COMPONENT(UiElementsManager);

void UiElementsManager::declare(lw::TypeBuilder<UiElementsManager>& t) {
    t.field("missionFail", &UiElementsManager::missionFail);
    t.field("missionPause", &UiElementsManager::missionPause);
    t.field("missionComplete", &UiElementsManager::missionComplete);
    t.field("playAreaElements", &UiElementsManager::playAreaElements);
    t.field("objectiveTitle", &UiElementsManager::objectiveTitle);
    t.field("_missionCompPage", &UiElementsManager::_missionCompPage);
}
