#pragma once
// The see-through car that drives a recorded run: it sets its object to the
// track's pose at the drive's time (GhostRun::time) each late step, and hides
// its body once the track has ended. It has no collider and is no body of the
// physics world, so nothing can touch it and it touches nothing.
#include "platform/core/Engine.h"
#include "progress/GhostTrack.h"

class GhostCar : public lw::Component {
public:
    lw::ObjectRef body; // the shown part (hidden past the track's end)
    float trackTime = 0.0f; // the time last shown, for tools and the dump
    bool ended = false;

    void setTrack(GhostTrack track) { track_ = std::move(track); }
    const GhostTrack& track() const { return track_; }
    void onLateFrame() override;
    // Places the ghost at time t of its track (or hides it past the end).
    void show(double t);

    static void declare(lw::TypeBuilder<GhostCar>& t);

private:
    GhostTrack track_;
};
