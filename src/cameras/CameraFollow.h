#pragma once
// The chase camera of the driving scene, on its main camera. The mission
// manager keeps a reference to it for the car controller, which nudges its
// distance after landings and switches its far view during a boost.
#include "platform/core/Engine.h"

class CameraFollow : public lw::Component {
public:
    float distance = 5.0f; // behind the car; the car controller keeps it at about 25
    bool goFar = false;    // the low, far view while a boost runs

    static void declare(lw::TypeBuilder<CameraFollow>& t) {
        t.field("distance", &CameraFollow::distance);
        t.field("goFar", &CameraFollow::goFar);
    }
};
