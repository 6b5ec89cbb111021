#pragma once
// The bridge to our page (web/index.html): what the game tells the player
// outside the canvas. Each call is a no-op when no page is there (the unit
// tests run under node), so callers never need to check.
#include <string>
#include <string_view>

#include "platform/gui/ScreenArea.h"

namespace lw {

class WebPage {
public:
    // A small banner that stays while play goes on. Notices with the same id
    // replace each other.
    static void notice(std::string_view id, std::string_view text);
    // Takes the loading bar away and notes the time of the first frame.
    static void firstFrameDrawn();
    // The game cannot run: covers the page with `text`.
    static void fatal(std::string_view text);
    // The page address's query parameter `name` ("?scene=Menu"), or "".
    static std::string query(std::string_view name);
    // Whether the page covers the game with "Turn your phone upright" (a phone
    // or tablet held sideways).
    static bool askingForUpright();
    // Whether the browser reports a touch screen (it can still change: see WebInput).
    static bool touchScreen();
    // The safe-area insets (status bar, notch, home indicator) in CSS pixels.
    static SafeInsets safeAreaInsets();
    // The system asks for reduced motion (prefers-reduced-motion).
    static bool reducedMotion();
    // A short vibration where the phone has one.
    static void vibrate(int milliseconds);
    // The WebGL context is lost (true) or back (false): the page says so.
    static void pictureLost(bool lost);
    // The page's address without its fragment (origin and path), "" under node.
    static std::string address();
    // The address's fragment without '#' ("" when none), taken once: the page
    // removes it from the address bar, so a reload does not bring it back.
    static std::string takeFragment();
    // Offers a link to be sent on: the system's share sheet where the browser
    // has one, else the clipboard. shareOutcome() follows it: "pending",
    // "shared", "copied", "cancelled", "failed" ("" before any).
    static void shareLink(std::string_view link, std::string_view text);
    static std::string shareOutcome();
    // window.lanewayState[key] = value, for the test and the console.
    static void setState(std::string_view key, std::string_view value);
    // The content pack the page downloaded before starting the game
    // (Module.lanewayData), handed over once: false when there is none.
    static bool takeContentPack(std::string* bytes);
};

} // namespace lw
