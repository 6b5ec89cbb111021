#pragma once
// The player car's contacts with the track. Every object the car's volume
// touches is recognised by its tag, or else its name, as one kind of track
// object (tested in a fixed order, first match wins) and turned into the
// game's effects: jumps, the crash, boost pick-ups, the start and end of the
// run, hits on traffic and jump effects. Each handled contact writes one log
// line: the kind's prefix followed by the other object's tag and name.
#include "platform/core/Engine.h"

class TriggerScriptForcar : public lw::Component {
public:
    bool hitSomething = false; // true for 0.3 s after a hit on a traffic car

    void onTriggerEnter(lw::Collider& other) override;
    void AfterHit();

    static void declare(lw::TypeBuilder<TriggerScriptForcar>& t);

private:
    void hitOpening(lw::Collider& other);
    lw::Object* spawn(const lw::TemplateRef& effect, const glm::vec3& position, lw::Object* parent);
};
