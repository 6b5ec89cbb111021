#pragma once
// A short message that shows for a moment and goes away by itself: the answer
// to a tap that has nothing else to show (the more-games button, a purchase the
// player cannot afford). It lives on an object that stays active; `panel` is
// the part that shows (authored switched off), `label` the text inside it.
#include "platform/core/Engine.h"
#include "platform/gui/UILabel.h"

#include <string>

class Toast : public lw::Component {
public:
    lw::ObjectRef panel;        // shown while the message is up
    lw::Ref<lw::UILabel> label; // the message text
    float seconds = 2.0f;       // how long it stays, in real time (it shows while the game stands, too)

    void onFirstFrame() override;
    // Shows `text` (empty keeps the authored text); a second call while the
    // message is up restarts its time.
    void Show(const std::string& text);
    void Hide();
    bool showing() const;

    static void declare(lw::TypeBuilder<Toast>& t);
};
