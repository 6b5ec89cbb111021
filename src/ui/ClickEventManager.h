#pragma once
// The command table: every screen button of the game ends here, by the object
// name of the clicked image. Each row says whether the click lock is taken
// (a double tap then runs the command once) and what the name does. A scene
// with buttons carries one of these next to its GUIClickEvent; its first frame
// points the table at that scene's buttons.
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
    // Sets the lock now; it is released one second of game time later.
    static void TakeClickLock();
    // The screens' main buttons, most wanted first, which Enter (a gamepad's
    // A) presses: the first of them on screen that a tap would click.
    static const std::vector<std::string>& mainButtons();

    static void declare(lw::TypeBuilder<ClickEventManager>&) {}
};
