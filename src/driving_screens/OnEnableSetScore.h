#pragma once
// A screen text that repeats another one each time its object is shown (the
// player's money on a page that opens over the HUD, for example).
#include "platform/core/Engine.h"
#include "platform/gui/ScreenText.h"

class OnEnableSetScore : public lw::Component {
public:
    lw::Ref<lw::ScreenText> target; // the screen text to copy

    void onEnable() override;

    static void declare(lw::TypeBuilder<OnEnableSetScore>& t);
};
