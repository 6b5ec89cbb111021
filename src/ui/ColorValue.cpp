/*
 * Builds one opaque colour from the three channels each frame and gives it to the text, or else to
 * the main camera; with neither, nothing changes. Only red is advanced here.
 */
#include "ui/ColorValue.h"

#include "platform/core/FieldTraits.h"
#include "platform/render/Camera.h"

LW_REGISTER_COMPONENT(ColorValue);

void ColorValue::declare(lw::TypeBuilder<ColorValue>& t) {
    LW_FIELD(t, _red);
    LW_FIELD(t, _green);
    LW_FIELD(t, _blue);
    LW_FIELD(t, blinkRed);
    LW_FIELD(t, _textTarget);
    t.message("BlinkBackGround", &ColorValue::BlinkBackGround);
}

void ColorValue::onFrame() {
    // The colour shown is the one worked out in the previous frame.
    BlinkBackGround();
    // A larger speed pulses more slowly: with speed 3 and colorMax 1, red climbs from 0 to 1 in 3
    // seconds and is back at 0 after 6.
    if (blinkRed) _red.colorVal = lw::pingPong(float(lw::Time::time()) / _red.speed, _red.colorMax);
}

void ColorValue::BlinkBackGround() {
    const lw::Color color{_red.colorVal, _green.colorVal, _blue.colorVal, 1.0f};
    if (lw::ScreenText* text = _textTarget.get())
        text->color = color;
    else if (lw::Camera* camera = lw::Camera::main(world()))
        camera->backgroundColor = color;
}

void ColorValues::declare(lw::StructBuilder<ColorValues>& s) {
    LW_FIELD(s, colorVal);
    LW_FIELD(s, colorMax);
    LW_FIELD(s, speed);
}

