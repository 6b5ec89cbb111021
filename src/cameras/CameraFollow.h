#pragma once
// The chase camera of the driving scene, on its main camera. The mission
// manager keeps a reference to it for the car controller.
#include "platform/core/Engine.h"

class CameraFollow : public lw::Component {};
