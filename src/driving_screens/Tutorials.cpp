/*
 * Turns the player's car entering a volume into a slowed, then frozen, tutorial prompt. The
 * trigger flags the awaited move on the car, slows the world and opens the prompt through the
 * shared TutoManager. Normal speed comes back through TutoManager::SetTutoOff, not from here.
 */
#include "driving_screens/Tutorials.h"

#include "driving/CarController.h"
#include "platform/core/FieldTraits.h"
#include "platform/gui/ScreenImage.h"
#include "platform/physics/Collider.h"

LW_REGISTER_COMPONENT(Tutorials);

void Tutorials::declare(lw::TypeBuilder<Tutorials>& t) {
    LW_FIELD(t, _type);
    t.message("After", &Tutorials::After);
}

namespace {
constexpr float slowMotion = 0.2f;
constexpr float freezeAfter = 0.2f; // game time: 1 s of real time at the slow motion
} // namespace

void Tutorials::onTriggerEnter(lw::Collider& other) {
    if (other.object().tag() != "Player") return;
    lw::Log::info("tutorial", std::string("prompt ") + lw::enumName(_type));
    if (CarController* car = CarController::_carControl) {
        switch (_type) {
        case TutoTypes::forLeft: car->tutoLeftisPlaying = true; break;
        case TutoTypes::forRight: car->tutoRightisPlaying = true; break;
        case TutoTypes::forJumpUp: car->tutoJumpisPlaying = true; break;
        // A tap prompt has no car flag, as TutoManager watches for the tap itself.
        case TutoTypes::click: break;
        }
    }
    invoke("After", freezeAfter);
    world().setTimeScale(slowMotion);
    if (TutoManager* manager = TutoManager::_tutoManager)
        manager->SetTuto(_type);
    else
        lw::Log::error("tutorial", "\"" + object().path() + "\": no tutorial manager in this scene");
}

void Tutorials::After() {
    const TutoManager* manager = TutoManager::_tutoManager;
    // Once the prompt is closed, SetTutoOff has already set the speed to 1, and a freeze now would
    // have no open prompt to end it.
    if (manager && manager->promptOpen()) world().setTimeScale(0.0f);
}
