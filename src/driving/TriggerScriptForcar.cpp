/*
 * Sorts each trigger contact into one kind and applies its effects to the mission manager, the
 * car, the particles and the sounds. Traffic hits share a cooldown: hitOpening raises
 * hitSomething, further hits return early while it is set, and the delayed AfterHit lowers it.
 * Handled colliders are disabled so that they count once, except for obstacles.
 */
#include "driving/TriggerScriptForcar.h"

#include "driving/BackGroundCars.h"
#include "driving/CarController.h"
#include "driving/GameManager.h"
#include "driving/SoundHolder.h"
#include "platform/core/FieldTraits.h"
#include "platform/input/Haptics.h"
#include "platform/physics/Collider.h"
#include "progress/StaticVariables.h"

#include <string>

LW_REGISTER_COMPONENT(TriggerScriptForcar);

void TriggerScriptForcar::declare(lw::TypeBuilder<TriggerScriptForcar>& t) {
    LW_FIELD(t, hitSomething);
    // hitOpening schedules the method under this name, so the two strings must match.
    t.message("AfterHit", &TriggerScriptForcar::AfterHit);
}

namespace {

enum class Kind { Jumper, Obstacle, Boost, EndTrigger, StartTrigger, BackSide, Side, JumperParticle };

struct KindInfo {
    Kind kind;
    const char* text;   // the tag or name that marks it
    const char* prefix; // opens its log line
};

// In the order they are tested.
constexpr KindInfo kinds[] = {
    {Kind::Jumper, "Jumper", "Jumpheare"},
    {Kind::Obstacle, "Obstacle", "Obstacle"},
    {Kind::Boost, "Boost", "Boost"},
    {Kind::EndTrigger, "EndTrigger", "EndTrigger"},
    {Kind::StartTrigger, "StartTrigger", "StartTrigger"},
    {Kind::BackSide, "BackSide", "BackSide"},
    {Kind::Side, "Side", "Side"},
    {Kind::JumperParticle, "JumperParticle", "JumperParticle"},
};

constexpr float hitCoolDown = 0.3f;
constexpr float crashSlowMotion = 0.2f;
constexpr int crashPulseMs = 120;
constexpr float backHitSpeed = 100.0f;

} // namespace

void TriggerScriptForcar::onTriggerEnter(lw::Collider& other) {
    lw::Object& o = other.object();
    const KindInfo* match = nullptr;
    // Table order settles conflicts between tag and name: an object tagged Side but named Boost
    // counts as a Boost, which is tested earlier.
    for (const KindInfo& k : kinds)
        if (o.tag() == k.text || o.name() == k.text) {
            match = &k;
            break;
        }
    if (!match) return;
    lw::Log::info("car", std::string(match->prefix) + o.tag() + o.name());

    // Either pointer may be null, so each effect below checks the one it uses.
    GameManager* gm = GameManager::_manager;
    CarController* car = CarController::_carControl;
    lw::Object& self = object();

    switch (match->kind) {
    case Kind::Jumper:
        if (car) car->JumpCar();
        if (gm) {
            gm->jumpScore += 400;
            gm->currentScore += 400;
        }
        other.setEnabled(false);
        break;
    case Kind::Obstacle:
        // Time slows to a fifth even without a mission manager; nothing in this handler sets it
        // back.
        world().setTimeScale(crashSlowMotion);
        lw::Haptics::pulse(crashPulseMs); // felt in the hand where the phone can
        if (gm) {
            // Exactly 0 makes MoveObject skip its frame. Any other value below cruise would be
            // pulled back up and the wreck would drive on.
            gm->_carSpeed = 0.0f;
            if (gm->introCam.size() > 3)
                if (lw::Object* crashView = gm->introCam[3].get()) crashView->setActive(true);
            spawn(gm->_blastParticle, self.transform().position() + glm::vec3(0, 0, 1), nullptr);
            gm->GameFail();
        }
        break; // the obstacle stays live
    case Kind::Boost: {
        other.setEnabled(false);
        world().destroy(&o); // gone at the end of the frame: its position is still good below
        // Raised before BoostToTheCar() runs, so that call already sees the new total.
        if (car) car->boostValue += 100.0f;
        if (gm) {
            gm->currentScore += 200;
            spawn(gm->_collectParticle, o.transform().position() + glm::vec3(0, 2, 0), &self);
            gm->boostScore += 200;
        }
        if (car) car->BoostToTheCar();
        SoundHolder::PlayOneShot(world(), "boostSound");
        break;
    }
    case Kind::EndTrigger:
        other.setEnabled(false);
        if (gm) gm->GameCompleted();
        break;
    case Kind::StartTrigger:
        other.setEnabled(false);
        if (gm) gm->GameStart();
        break;
    case Kind::BackSide: {
        // A contact during the cooldown has written its log line but changes nothing else, and its
        // collider stays enabled.
        if (hitSomething) return;
        hitOpening(other);
        if (!gm) break;
        // Must come before _carSpeed is overwritten below: the traffic car gets the speed at
        // impact, for example 60, and not the 100 set afterwards.
        if (BackGroundCars* traffic = o.getInParent<BackGroundCars>()) traffic->HitOnBackSide(gm->_carSpeed);
        spawn(gm->_hitParticle2, o.transform().position(), &self);
        gm->_carSpeed = backHitSpeed;
        gm->hitBackofCars += 1;
        // In theme 2 the third rear hit ends the run: the counter reads 1, 2, then 3, the first
        // value above 2.
        if (StaticVariables::selectedThemeNumber == 2 && gm->hitBackofCars > 2) gm->GameFail();
        SoundHolder::PlayOneShot(world(), "backHitSound");
        break;
    }
    case Kind::Side: {
        if (hitSomething) return;
        hitOpening(other);
        if (!gm) break;
        // Side hits have their own counter and leave the car's speed alone, so they do not count
        // toward the theme 2 limit on rear hits.
        gm->hitCars += 1;
        BackGroundCars* traffic = o.getInParent<BackGroundCars>();
        // The spark of the side that was struck: the traffic car lies toward +x of the player.
        const bool towardPlusX = self.transform().position().x - o.transform().position().x < 0.0f;
        // With the player at x 2 and the traffic at x 5 the difference is -3, which selects
        // _hitParticle1.
        spawn(towardPlusX ? gm->_hitParticle1 : gm->_hitParticle2, o.transform().position(), &self);
        if (traffic) traffic->HitOnBackSide(gm->_carSpeed);
        SoundHolder::PlayOneShot(world(), "sideHitSound");
        break;
    }
    case Kind::JumperParticle:
        other.setEnabled(false);
        if (gm) spawn(gm->_jumpParticle, self.transform().position() + glm::vec3(0, 2, 5), &self);
        SoundHolder::PlayOneShot(world(), "jumpSound");
        break;
    }
}

void TriggerScriptForcar::hitOpening(lw::Collider& other) {
    hitSomething = true;
    invoke("AfterHit", hitCoolDown);
    other.setEnabled(false);
    // Theme 3 rewards every counted traffic hit, rear or side, with 200 points in both totals.
    if (StaticVariables::selectedThemeNumber == 3)
        if (GameManager* gm = GameManager::_manager) {
            gm->currentScore += 200;
            gm->boostScore += 200;
        }
}

void TriggerScriptForcar::AfterHit() { hitSomething = false; }

// Places the copy in world space first, then attaches it with its placement kept, so it appears at
// the given point and follows the parent from there. Returns null when the effect has no template.
lw::Object* TriggerScriptForcar::spawn(const lw::TemplateRef& effect, const glm::vec3& position, lw::Object* parent) {
    const lw::Template* t = effect.get();
    if (!t) return nullptr;
    lw::Object* copy = world().instantiate(*t, position, glm::quat(1, 0, 0, 0));
    if (copy && parent) copy->setParent(parent, true);
    return copy;
}
