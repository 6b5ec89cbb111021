#include "ui/ColorValue.h"

#include "platform/render/Camera.h"

LW_REGISTER_COMPONENT(ColorValue);

void ColorValue::onFrame() {
    // The colour shown is the one worked out in the previous frame.
    BlinkBackGround();
    if (blinkRed) _red.colorVal = lw::pingPong(float(lw::Time::time()) / _red.speed, _red.colorMax);
}

void ColorValue::BlinkBackGround() {
    const lw::Color color{_red.colorVal, _green.colorVal, _blue.colorVal, 1.0f};
    if (lw::ScreenText* text = _textTarget.get())
        text->color = color;
    else if (lw::Camera* camera = lw::Camera::main(world()))
        camera->backgroundColor = color;
}
