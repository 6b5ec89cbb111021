/*
 * Registers the marker component; its empty contact handler is in the header.
 */
#include "driving/Obstacle.h"

LW_REGISTER_COMPONENT(Obstacle);
