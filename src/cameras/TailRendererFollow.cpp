/*
 * Sets the position outright each frame and leaves the rotation alone.
 */
#include "cameras/TailRendererFollow.h"

#include "platform/core/FieldTraits.h"

LW_REGISTER_COMPONENT(TailRendererFollow);

void TailRendererFollow::declare(lw::TypeBuilder<TailRendererFollow>& t) {
    LW_FIELD(t, target);
}

namespace {
// Added in world axes: a target at z 100 puts this object at z 137.
const glm::vec3 offset(0.0f, 0.5f, 37.0f);
} // namespace

void TailRendererFollow::onFrame() {
    if (lw::Object* followed = target.get()) transform().setPosition(followed->transform().position() + offset);
}
