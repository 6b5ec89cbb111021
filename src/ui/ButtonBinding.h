#pragma once
// Binds one screen button to an operation of a scene component instead of the
// command table: a release on the button's image sends `operation` (with
// `argument` as its text, when set) to `target` by name. The results pages use
// it for the mission manager's own Next / Home / Retry and the pause page for
// pausemenu.OnButtonClick, operations that do more than the table's rows of
// the same names (their advertising placements, the pause page's direct
// reload). The button keeps its name: that is still what is logged.
#include "platform/core/Engine.h"

#include <string>

class ButtonBinding : public lw::Component {
public:
    lw::ObjectRef target;  // the object whose component takes the operation
    std::string operation; // the operation's name
    std::string argument;  // its text argument; empty for operations without one
    // Takes the click lock first, as the table's lock rows do: a double tap on
    // a button that leaves the scene must not leave it (and fire its hook) twice.
    // Leave it off on buttons used while the game stands still: the lock's
    // release runs on game time and would never come.
    bool takeLock = false;

    // Runs the binding (the screen buttons call this for a click on its object,
    // having taken their click lock first when takeLock is set).
    void Click();

    static void declare(lw::TypeBuilder<ButtonBinding>& t);
};
