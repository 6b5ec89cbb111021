#pragma once
// The main menu's intro: applies the stored sound switch, makes sure the
// persistent sound holder exists and plays the menu music, and drops the
// title in from above while the buttons rise in from below.
#include "platform/core/Engine.h"

class menuanim : public lw::Component {
public:
    lw::ObjectRef title;
    lw::ObjectRef Play;
    lw::ObjectRef sound;
    lw::ObjectRef more;
    lw::TemplateRef audioManager; // the sound holder to create when there is none

    void onCreate() override;
    void onFirstFrame() override;

    static void declare(lw::TypeBuilder<menuanim>& t);
};
