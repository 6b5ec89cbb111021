#pragma once
// A police car of the "GetAway" theme. It joins the mission manager's list at
// its first frame, through which the win step tells it to brake.
#include "platform/core/Engine.h"

class PoliceCar : public lw::Component {
public:
    bool stopCar = false;

    void onFirstFrame() override;

    static void declare(lw::TypeBuilder<PoliceCar>& t) { t.field("stopCar", &PoliceCar::stopCar); }
};
