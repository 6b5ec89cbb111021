#pragma once
// The command table: every screen button of the game ends here, by the object
// name of the clicked image. Each row says whether the click lock is taken
// (a double tap then runs the command once) and what the name does. A scene
// with buttons carries one of these on its GUIClickEvent's object, which
// reports each release by the named message "CheckGUIClick"; its first frame
// points the table at that scene's buttons. It lives in its own folder above
// every screen, so that it may call any of them.
#include "platform/core/Engine.h"
#include "ui/GUIClickEvent.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

class ClickEventManager : public lw::Component {
public:
    // The GUIClickEvent of the scene's "GUIClickEvents" object. Kept until the
    // next scene's table replaces it, as a checked reference: once its scene
    // is gone it reads as empty instead of reaching a destroyed component.
    static inline lw::Ref<GUIClickEvent> _events;

    void onFirstFrame() override;

    // Runs the command bound to the clicked name; none and unknown names do
    // nothing beyond the log line.
    static void CheckGUIClick(const std::optional<std::string>& clickedGUI);
    // The named message the screen buttons send.
    void OnGUIClick(const std::string& clickedGUI) { CheckGUIClick(clickedGUI); }
    // Sets the lock now; it is released one second of game time later.
    static void TakeClickLock();

    static void declare(lw::TypeBuilder<ClickEventManager>& t);
};
