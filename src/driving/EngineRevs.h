#pragma once
// The engine's revs as sound. The cruise loop (the car's engine source) plays
// at a level the mission manager owns: it is turned down to 0 when a mission
// ends. This component plays a second, higher-revving loop on its own source
// and mixes it in on top of the cruise loop while the car goes faster than
// cruising (a boost) or flies off a ramp (the wheels spin free), following
// the engine's level, so a silenced engine silences both. Both loops also
// rise in pitch with the revs, by `pitchRise` at full revs, so a boost is
// heard as the engine winding up and not only as a louder one.
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

class EngineRevs : public lw::Component {
public:
    lw::Ref<lw::AudioSource> engine; // the cruise loop whose level this one follows
    float cruiseSpeed = 150.0f;      // mission speed at which only the cruise loop plays
    float fullSpeed = 100.0f;        // speed above cruise at which the revs loop is at full level
    float airRevs = 0.7f;            // revs level while the car is in the air (0..1)
    float level = 1.0f;              // the revs loop at full, relative to the engine's level
    float response = 0.25f;          // seconds to follow a change (real time: slow motion does not slow it)
    float pitchRise = 0.3f;          // extra playback rate at full revs (0.3: 30 % higher)

    void onFrame() override;

    // The revs level (0..1) the car asks for now.
    float target() const;
    float revs() const { return revs_; }

    static void declare(lw::TypeBuilder<EngineRevs>& t);

private:
    float revs_ = 0.0f;
};
