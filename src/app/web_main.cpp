// The browser build's entry point: starts the game on the page and returns;
// the browser's animation frames drive it from then on. The native entry point
// is main.cpp (cmake/Web.cmake keeps it out of the browser build).
#ifdef __EMSCRIPTEN__
#include "platform/backends/web/WebApp.h"

int main() { return lw::WebApp::start(lw::WebOptions{}) ? 0 : 1; }
#endif
