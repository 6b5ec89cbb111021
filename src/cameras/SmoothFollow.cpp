/*
 * Registers a component that declares no fields and overrides no frame step.
 */
#include "cameras/SmoothFollow.h"

#include "platform/core/FieldTraits.h"

LW_REGISTER_COMPONENT(SmoothFollow);

void SmoothFollow::declare(lw::TypeBuilder<SmoothFollow>&) {}
