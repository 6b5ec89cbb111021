// The browser build's entry point: starts the game on the page and returns;
// the browser's animation frames drive it from then on. The native entry point
// is main.cpp (cmake/Web.cmake keeps it out of the browser build).
#ifdef __EMSCRIPTEN__
#include "platform/app/App.h"
#include "platform/backends/web/WebApp.h"
#include "platform/backends/web/WebPage.h"
#include "platform/app/LinkShare.h"
#include "progress/ChallengeLink.h"
#include "progress/DailyRoad.h"
#include "progress/UnlockSetter.h"

#include <algorithm>
#include <string>

int main() {
    // Whichever scene comes first plays on the stored progress, as the
    // start-up scene's loader would have read it.
    lw::App::addStartHook(&UnlockSetter::LoadRecord);
    // A challenge link opened the page ("#c=..."): the menu opens its road or
    // says what is wrong with it. The page drops the fragment as it is read.
    lw::App::addStartHook([] { ChallengeLink::receive(lw::LinkShare::takeOpeningFragment(), DailyRoad::today()); });
    lw::WebOptions options;
    // "?scene=NAME" opens another scene than the start-up one, as the runner's --scene does.
    options.scene = lw::WebPage::query("scene");
    // "&set=field=value,field=value" with a scene: fields set before its first
    // frame, as the runner's --set does (a drive opened directly needs its
    // selections). Ignored without ?scene=, so the game itself never sees it.
    if (!options.scene.empty()) {
        const std::string sets = lw::WebPage::query("set");
        for (size_t at = 0; at < sets.size();) {
            const size_t end = std::min(sets.find(',', at), sets.size());
            if (end > at) options.assignments.push_back(sets.substr(at, end - at));
            at = end + 1;
        }
    }
    return lw::WebApp::start(options) ? 0 : 1;
}
#endif
