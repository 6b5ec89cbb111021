/*
 * On the menu's first frame, turns a pending challenge into the selected day, theme, road and car
 * and opens the driving scene; failing that, shows any waiting message once.
 */
#include "menu_garage/ChallengeStarter.h"

#include "platform/core/FieldTraits.h"
#include "progress/ChallengeLink.h"
#include "progress/DailyRoad.h"
#include "progress/Loading.h"
#include "progress/Roster.h"
#include "progress/StaticVariables.h"

#include <algorithm>

LW_REGISTER_COMPONENT(ChallengeStarter);

void ChallengeStarter::declare(lw::TypeBuilder<ChallengeStarter>& t) { LW_FIELD(t, toast); }

void ChallengeStarter::onFirstFrame() {
    if (StartPending(world())) return;
    std::string& message = ChallengeLink::pendingMessage();
    if (message.empty()) return;
    if (Toast* t = toast.get()) t->Show(message);
    // Cleared even when there is no toast, so the same message does not come up again on a later
    // visit.
    message.clear();
}

bool ChallengeStarter::StartPending(lw::World& world) {
    using S = StaticVariables;
    const auto& pending = ChallengeLink::pending();
    if (!pending) return false;
    // The friend's day, not today: their road is the one to beat them on.
    S::dailyDay = pending->day;
    S::selectedThemeNumber = DailyRoad::themeOf(S::dailyDay);
    S::selectedRoad = RoadKind::daily;
    const int cars = Roster::of(world.content()).carCount();
    // The inner max keeps the range valid for an empty roster. With 5 cars, a stored 7 becomes 5
    // and a 0 becomes 1.
    S::selectedCartoShow = std::clamp(S::currentlyUsingCar, 1, std::max(cars, 1));
    Loading::Open("GameScene1");
    return true;
}
