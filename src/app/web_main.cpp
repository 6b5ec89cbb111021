// The browser build's entry point: starts the game on the page and returns;
// the browser's animation frames drive it from then on. The native entry point
// is main.cpp (cmake/Web.cmake keeps it out of the browser build).
#ifdef __EMSCRIPTEN__
#include "platform/app/App.h"
#include "platform/backends/web/WebApp.h"
#include "platform/backends/web/WebPage.h"
#include "progress/UnlockSetter.h"

int main() {
    // Whichever scene comes first plays on the stored progress, as the
    // start-up scene's loader would have read it.
    lw::App::addStartHook(&UnlockSetter::LoadRecord);
    lw::WebOptions options;
    // "?scene=NAME" opens another scene than the start-up one, as the runner's --scene does.
    options.scene = lw::WebPage::query("scene");
    return lw::WebApp::start(options) ? 0 : 1;
}
#endif
