#pragma once
// A police car of the "GetAway" theme: it follows at exactly the mission
// speed, so it neither gains nor loses ground, and brakes to a stop once the
// mission is won. It joins the mission manager's list at its first frame,
// through which the win step tells it to brake.
#include "platform/core/Engine.h"

class PoliceCar : public lw::Component {
public:
    bool stopCar = false;

    void onFirstFrame() override;
    void onFrame() override;

    float currentSpeed() const { return speedofCar; }

    static void declare(lw::TypeBuilder<PoliceCar>& t);

private:
    float speedofCar = 0.0f; // the speed of the latest frame
};
