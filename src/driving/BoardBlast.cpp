/*
 * The first trigger contact adds a body, pushes it once and schedules After by name.
 */
#include "driving/BoardBlast.h"

#include "platform/core/FieldTraits.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

LW_REGISTER_COMPONENT(BoardBlast);

void BoardBlast::declare(lw::TypeBuilder<BoardBlast>& t) {
    t.message("After", &BoardBlast::After);
}

namespace {
// A uniform integer from 10 to 49 inclusive.
float draw(lw::Random& random) { return float(random.range(10, 50)); }
} // namespace

void BoardBlast::onTriggerEnter(lw::Collider&) {
    lw::Random& random = world().random();
    // Draws of 26 to 49 give +1 (24 of 40), 10 to 25 give -1 (16).
    val = draw(random) > 25.0f ? 1.0f : -1.0f;
    if (lw::Collider* own = get<lw::Collider>()) own->setEnabled(false);
    lw::Rigidbody* body = object().add<lw::Rigidbody>();
    // Separate declarators fix the order of the draws; call arguments would not.
    const float a = draw(random), b = draw(random), c = draw(random);
    body->addImpulse(glm::vec3(val * a, b, c));
    invoke("After", 3.0f);
}

void BoardBlast::After() { world().destroy(&object()); }
