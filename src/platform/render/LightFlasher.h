#pragma once
// Switches its object's mesh renderer on and off in a steady rhythm: the
// flashing lights of a police car's light bar. Within every `period` seconds
// of game time the renderer shows for the share `duty`, starting at `phase`
// (a share of the period), so two flashers with phases 0 and 0.5 alternate.
// Game time: the lights freeze with a paused game and slow with slow motion.
#include "platform/core/Engine.h"

namespace lw {

class LightFlasher : public Component {
public:
    float period = 0.5f;
    float duty = 0.5f;
    float phase = 0.0f;

    // Whether the light shows at game time `t`.
    bool litAt(double t) const;

    void onEnable() override;
    void onFrame() override;

    static void declare(TypeBuilder<LightFlasher>& t) {
        t.field("period", &LightFlasher::period);
        t.field("duty", &LightFlasher::duty);
        t.field("phase", &LightFlasher::phase);
    }

private:
    void apply();
    double shareAt(double t) const; // where `t` falls within the period, 0..1

    // The switch is worked out only when it is due: a busy street has dozens
    // of flashers, and looking up the renderer and taking fmod for each of
    // them every frame was a fifth of the game logic in the browser build.
    // The renderer is looked up once (components live as long as their
    // object); a change of period, duty or phase is picked up at once.
    class MeshRenderer* renderer_ = nullptr;
    double nextSwitch_ = 0.0;
    float period_ = 0.0f, duty_ = 0.0f, phase_ = 0.0f; // the rhythm nextSwitch_ was worked out for
};

} // namespace lw
