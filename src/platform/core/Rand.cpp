/*
 * Forwards each call to the current world's random source, so results depend on which world is
 * current.
 */
#include "platform/core/Rand.h"

#include "platform/core/World.h"

namespace lw {

int32_t Rand::range(int32_t min, int32_t max) { return World::current().random().range(min, max); }
float Rand::range(float min, float max) { return World::current().random().range(min, max); }
float Rand::value() { return World::current().random().value(); }

} // namespace lw
