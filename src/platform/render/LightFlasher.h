#pragma once
// Switches its object's mesh renderer on and off in a steady rhythm: the
// flashing lights of a police car's light bar. Within every `period` seconds
// of game time the renderer shows for the share `duty`, starting at `phase`
// (a share of the period), so two flashers with phases 0 and 0.5 alternate.
// Game time: the lights freeze with a paused game and slow with slow motion.
//
// The rhythm is read in the frame the flasher is enabled and at each of its
// switches: a street of barriers has thousands of lights, so instead of a
// per-frame call for each, one schedule per world (step 8, before the picture
// is drawn) keeps every enabled flasher's next switch time side by side and
// touches only the flashers whose switch is due.
#include "platform/core/Engine.h"

namespace lw {

class MeshRenderer;

class LightFlasher : public Component {
public:
    float period = 0.5f;
    float duty = 0.5f;
    float phase = 0.0f;

    // Whether the light shows at game time `t`.
    bool litAt(double t) const;

    void onEnable() override;
    void onDisable() override;

    static void declare(TypeBuilder<LightFlasher>& t);

private:
    friend class LightFlasherSchedule;
    // Shows or hides the light for game time `t`; returns the time of its next switch.
    double apply(double t);
    double shareAt(double t) const; // where `t` falls within the period, 0..1

    MeshRenderer* renderer_ = nullptr; // looked up once: components live as long as their object
    class LightFlasherSchedule* schedule_ = nullptr;
    size_t slot_ = 0; // this flasher's place in the schedule while enabled
    bool scheduled_ = false;
};

} // namespace lw
