#pragma once
// The menu's plain button handlers, bound to its canvas buttons in scene data.
#include "platform/core/Engine.h"

class Menubtns : public lw::Component {
public:
    // The message that answers the more-games button: this build has no
    // catalogue to open, and a tap must still show that it was taken. The
    // toast is a UI widget above this folder, so it is told by its "Show" message.
    lw::ObjectRef moreToast;

    void Play();
    void More();
    void Home();

    static void declare(lw::TypeBuilder<Menubtns>& t);
};
