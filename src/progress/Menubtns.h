#pragma once
// The menu's plain button handlers, bound to its canvas buttons in scene data.
#include "platform/core/Engine.h"

class Menubtns : public lw::Component {
public:
    void Play();
    void More();
    void Home();

    static void declare(lw::TypeBuilder<Menubtns>& t) {
        t.message("Play", &Menubtns::Play);
        t.message("More", &Menubtns::More);
        t.message("Home", &Menubtns::Home);
    }
};
