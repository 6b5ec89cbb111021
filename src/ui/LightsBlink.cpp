/*
 * Toggles a child object, or the object's own renderers when it has no child, at a fixed interval
 * once a start delay has passed.
 */
#include "ui/LightsBlink.h"

#include "platform/core/FieldTraits.h"
#include "ui/Renderers.h"

LW_REGISTER_COMPONENT(LightsBlink);

void LightsBlink::declare(lw::TypeBuilder<LightsBlink>& t) {
    LW_FIELD(t, waitDelay).range(0, 3600);
    LW_FIELD(t, startDelay).range(0, 3600);
    t.message("After", &LightsBlink::After);
}

void LightsBlink::onFirstFrame() {
    _target = object().childCount() > 0 ? object().child(0) : &object();
    curTime = float(lw::Time::time());
    invoke("After", startDelay);
}

void LightsBlink::After() { startBlink = true; }

void LightsBlink::onFrame() {
    const float now = float(lw::Time::time());
    // Both waits must be over: with startDelay 1 and waitDelay 3 the first toggle comes after 3
    // seconds, since curTime starts at the first frame.
    if (!(now > curTime + waitDelay) || !startBlink) return;
    curTime = now;
    if (lw::Object* target = _target.get()) {
        if (target == &object()) {
            if (!laneway_ui::setRenderersEnabled(*target, on))
                lw::Log::error("ui", "lights \"" + object().path() + "\" have no child and nothing to draw");
        } else {
            target->setActive(on);
        }
    }
    on = !on;
}
