/*
 * Finds the current world's physics service anew at every call.
 */
#include "platform/physics/Physics.h"

#include "platform/core/World.h"

namespace lw {

PhysicsWorld& Physics::world() { return World::current().service<PhysicsWorld>(); }

} // namespace lw
