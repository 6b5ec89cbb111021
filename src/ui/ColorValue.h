#pragma once
// A colour made of three channel records, applied every frame to a screen
// text or, without one, to the main camera's background; the red channel can
// pulse up and down.
#include "platform/core/Engine.h"
#include "platform/gui/ScreenText.h"

// One colour channel: its current value and how it pulses.
struct ColorValues {
    float colorVal = 0.0f; // current value
    float colorMax = 1.0f; // top of the pulse
    float speed = 3.0f;    // seconds per unit of change

    static void declare(lw::StructBuilder<ColorValues>& s);
};

class ColorValue : public lw::Component {
public:
    ColorValues _red, _green, _blue;
    bool blinkRed = false;
    lw::Ref<lw::ScreenText> _textTarget; // optional

    void onFrame() override;
    void BlinkBackGround();

    static void declare(lw::TypeBuilder<ColorValue>& t);
};
