#include "cameras/TailRendererFollow.h"

LW_REGISTER_COMPONENT(TailRendererFollow);

namespace {
const glm::vec3 offset(0.0f, 0.5f, 37.0f);
} // namespace

void TailRendererFollow::onFrame() {
    if (lw::Object* followed = target.get()) transform().setPosition(followed->transform().position() + offset);
}
