#include "platform/physics/CharacterController.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace lw {

float CharacterController::supportBelow(const glm::vec3& feet, float top, float bottom) const {
    // The ground plane is solid everywhere; colliders are probed under the
    // capsule's middle and four points around it, so a ledge edge still holds.
    float support = 0.0f;
    PhysicsWorld& physics = world().service<PhysicsWorld>();
    const float r = std::max(radius, 0.0f) * 0.7f;
    const glm::vec2 offsets[5] = {{0, 0}, {r, 0}, {-r, 0}, {0, r}, {0, -r}};
    for (const glm::vec2& o : offsets) {
        RaycastHit hit;
        const glm::vec3 from(feet.x + o.x, top, feet.z + o.y);
        if (physics.raycast(from, {0, -1, 0}, top - bottom, PhysicsWorld::allLayers, &hit, &object(),
                            QueryTriggers::Ignore))
            support = std::max(support, hit.point.y);
    }
    return support;
}

void CharacterController::move(const glm::vec3& delta) {
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y) || !std::isfinite(delta.z)) {
        Log::error("physics", "CharacterController on " + object().path() + ": move by a non-finite vector ignored");
        return;
    }
    Transform& t = transform();
    const glm::vec3 pos = t.position();
    const float toFeet = center.y - std::max(height * 0.5f, radius);
    const float oldFeet = pos.y + toFeet;
    glm::vec3 next = pos + delta;
    float feet = next.y + toFeet;

    // Probe from a step above the higher of the old and new feet down to just
    // below the new feet: the whole path of this move is covered.
    const float skin = std::max(skinWidth, 0.0f);
    const float top = std::max(oldFeet, feet) + std::max(stepOffset, 0.0f);
    const float support = supportBelow({next.x, feet, next.z}, top, feet - skin);

    grounded_ = false;
    if (delta.y <= 0.0f && feet <= support + skin) {
        feet = support;
        grounded_ = true;
    } else if (feet < 0.0f) {
        feet = 0.0f; // rising but still below the ground: never inside it
    }
    next.y = feet - toFeet;
    t.setPosition(next);
}

LW_REGISTER_COMPONENT(CharacterController);

void CharacterController::declare(TypeBuilder<CharacterController>& t) {
    LW_FIELD(t, center).range(-100000, 100000);
    LW_FIELD(t, height).range(0, 1000);
    LW_FIELD(t, radius).range(0, 1000);
    LW_FIELD(t, stepOffset).range(0, 1000);
    LW_FIELD(t, skinWidth).range(0, 10);
}

} // namespace lw
