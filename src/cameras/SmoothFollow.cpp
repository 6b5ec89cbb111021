#include "cameras/SmoothFollow.h"

LW_REGISTER_COMPONENT(SmoothFollow);
