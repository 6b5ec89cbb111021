#include "driving/BackGroundCars.h"

#include "platform/core/FieldTraits.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

LW_REGISTER_COMPONENT(BackGroundCars);

void BackGroundCars::declare(lw::TypeBuilder<BackGroundCars>& t) {
    LW_FIELD(t, speed).range(0, 1000);
    LW_FIELD(t, _leftColl);
    LW_FIELD(t, _rightColl);
    LW_FIELD(t, _backColl);
    LW_FIELD(t, _mat);
    LW_FIELD(t, _color);
}

namespace {
constexpr float wakeDistance = 350.0f; // the car waits while the player is farther
constexpr float lookAhead = 5.0f;
constexpr float hitBraking = 500.0f; // units per second, every second
constexpr float hitSpin = 30.0f;     // degrees per second
} // namespace

void BackGroundCars::onFirstFrame() {
    if (lw::MeshRenderer* r = _mat.get()) r->material(1).color = _color; // this car only
    _player = world().findWithTag("Player");
}

void BackGroundCars::onFrame() {
    // The three tests all mean "do nothing this frame"; the ray, the dear one, comes last.
    if (speed <= 0.0f) return;
    lw::Object* player = _player.get();
    lw::Transform& t = transform();
    const glm::vec3 here = t.position();
    if (!player || glm::distance(here, player->transform().position()) >= wakeDistance) return;
    if (lw::Physics::raycast(here, glm::vec3(0, 0, 1), lookAhead, lw::PhysicsWorld::allLayers, nullptr, &object()))
        return;

    const float dt = lw::Time::deltaTime();
    t.translate(t.forward() * speed * dt, lw::Space::Self);
    if (gotHit) {
        speed -= hitBraking * dt;
        t.rotateAround(t.position(), glm::vec3(0, 1, 0), hitSpin * dt);
    }
}

void BackGroundCars::switchCollidersOff() {
    for (const auto* c : {&_rightColl, &_leftColl, &_backColl})
        if (lw::Collider* coll = c->get()) coll->setEnabled(false);
}

void BackGroundCars::reuse(float newSpeed) {
    gotHit = false;
    speed = newSpeed;
    for (const auto* c : {&_rightColl, &_leftColl, &_backColl})
        if (lw::Collider* coll = c->get()) coll->setEnabled(true);
}

void BackGroundCars::HitOnBackSide(float val) {
    speed = val;
    gotHit = true;
    switchCollidersOff();
}

void BackGroundCars::HitOnSide(float val) {
    gotHit = true;
    switchCollidersOff();
    speed = 0.0f;
    lw::Rigidbody* body = get<lw::Rigidbody>();
    if (!body) body = object().add<lw::Rigidbody>();
    // A car that drove as a kinematic body must become a simulated one to be knocked away.
    body->isKinematic = false;
    const glm::vec3 here = transform().position();
    body->addForceAtPosition(glm::vec3(80.0f, 60.0f, 120.0f), here - glm::vec3(val, 0.0f, 0.0f), lw::ForceMode::Impulse);
}
