#pragma once
// The loading screen's animation: a car picture drives from x = 50 to two
// thirds of the screen width in 2 s while a skid mark grows behind it.
#include "platform/core/Engine.h"
#include "platform/math/Rect.h"
#include "platform/gui/ScreenImage.h"
#include "platform/gui/ScreenText.h"

#include <string>

class LoadingMovement : public lw::Component {
public:
    static inline float screenWidtForCar = 0.0f; // screen width in pixels at the first frame

    lw::Ref<lw::ScreenText> _loadingText;
    lw::Ref<lw::ScreenImage> car;
    lw::Ref<lw::ScreenImage> roadSkidMark;

    void onFirstFrame() override;
    void onFrame() override;
    void After1();
    void SetText(const std::string& text);

    static void declare(lw::TypeBuilder<LoadingMovement>& t);

private:
    float roadVal = 0.0f; // full width of the skid mark
    float tempVal = 0.0f; // progress, 0 to 1 over 2 s
    lw::Rect _new;        // the skid mark's rectangle
    lw::Rect _new1;       // the car picture's rectangle
    bool moveCar = false;
};
