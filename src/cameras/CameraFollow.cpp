#include "cameras/CameraFollow.h"

LW_REGISTER_COMPONENT(CameraFollow);
