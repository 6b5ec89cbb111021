#pragma once
// The headless audio backend: plays nothing, remembers everything. It keeps a
// log of what was played, stopped and changed, and simulates playback time:
// update() advances its clock by the real frame time, and a voice playing a
// clip once stops by itself when the clip's length has passed (real time, as
// on a device: a frozen game's sounds still run out). Deterministic, so
// headless runs and tests can check which sounds a journey made. The log keeps
// the latest kKeptEvents events at least (hours of play; a test reads far
// fewer), so a long headless run (the soak, the level check) stays in bounded
// memory.
#include "platform/audio/AudioBackend.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace lw {

struct AudioEvent {
    enum class Kind { Play, Stop, Finish, Gain, Loop, Pitch, Master };
    Kind kind = Kind::Play;
    double time = 0;       // the backend's clock, seconds since it was made
    VoiceId voice = 0;     // 0 for master volume changes
    std::string owner;     // who made the voice ("one-shot", an object path)
    std::string clip;      // Play: the clip's name
    glm::vec3 point{0.0f}; // Play: where
    float volume = 1.0f;   // Play and Gain: the voice gain; Master: the master volume
    float pitch = 1.0f;    // Play and Pitch: the playback rate
    bool loop = false;     // Play and Loop
};

class RecordingAudioBackend : public AudioBackend {
public:
    // Installs a fresh recording backend and returns it (tests).
    static RecordingAudioBackend& installNew();

    VoiceId createVoice(std::string_view owner) override;
    void destroyVoice(VoiceId voice) override;
    void play(VoiceId voice, const ClipPtr& clip, const VoicePlay& how) override;
    void stop(VoiceId voice) override;
    void setGain(VoiceId voice, float gain) override;
    void setLooping(VoiceId voice, bool loop) override;
    void setPitch(VoiceId voice, float pitch) override;
    bool isPlaying(VoiceId voice) const override;
    void setMasterVolume(float volume) override;
    void update(float realDeltaTime) override;

    // Events kept at least; older ones go in batches of this many.
    static constexpr size_t kKeptEvents = 16384;

    // ---- what happened ----
    const std::vector<AudioEvent>& events() const { return events_; }
    // How many of the oldest events were let go to keep the log bounded.
    size_t droppedEvents() const { return dropped_; }
    std::vector<AudioEvent> events(AudioEvent::Kind kind) const;
    void clearEvents() {
        events_.clear();
        dropped_ = 0;
    }
    double now() const { return now_; }
    float masterVolume() const { return master_; }

    // ---- what is sounding now ----
    struct VoiceState {
        VoiceId id = 0;
        std::string owner;
        ClipPtr clip;
        float gain = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        glm::vec3 point{0.0f};
        double elapsed = 0; // seconds of the clip played (faster at a higher pitch)
        bool playing = false;
    };
    std::vector<VoiceState> playingVoices() const;
    // What a listener hears from the voice: its gain times the master volume
    // while it plays, else 0.
    float audibleGain(VoiceId voice) const;
    size_t voiceCount() const { return voices_.size(); }

private:
    void record(AudioEvent e);
    static AudioEvent eventOf(AudioEvent::Kind kind, const VoiceState& v); // the voice's part filled in
    VoiceState* find(VoiceId voice);
    const VoiceState* find(VoiceId voice) const;

    std::unordered_map<VoiceId, VoiceState> voices_;
    std::vector<AudioEvent> events_;
    size_t dropped_ = 0;
    VoiceId nextVoice_ = 1;
    double now_ = 0;
    float master_ = 1.0f;
};

} // namespace lw
