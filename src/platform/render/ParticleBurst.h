#pragma once
// A one-shot burst of particles simulated on the CPU: hit sparks, pick-up
// glitter, a blast, jump dust. play() throws `count` particles out of the
// object's position; from then on they live in the world (moving the object
// does not drag them along), slow down by drag, fall by gravity, change size
// and colour over their life and disappear. The renderer draws each as a soft
// round dot facing the camera, blended over the scene.
//
// A style picks one of the built-in looks; `custom` uses the settings given in
// `custom`. `scale` multiplies sizes and speeds, so one style fits a car and a
// coin. Each burst has its own random numbers (seeded from its object), so
// effects never disturb the game's seeded random source and runs repeat.
#include "platform/core/Engine.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace lw {

LW_ENUM(BurstStyle, sparks, glitter, blast, dust, custom);

struct BurstSettings {
    int count = 24;
    float speed = 8.0f;            // units per second at the start
    float speedSpread = 0.5f;      // each particle's speed is speed x (1 - spread .. 1)
    float spread = 180.0f;         // degrees around the direction (180: every way)
    glm::vec3 direction{0, 1, 0};  // in the object's space
    float lifetime = 0.6f;         // seconds
    float lifetimeSpread = 0.3f;   // each particle lives lifetime x (1 - spread .. 1)
    float startSize = 0.4f;        // diameter in units
    float endSize = 0.1f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    bool colorOverLife = true;     // false: each particle picks a colour between the two and fades out
    float gravity = 9.8f;          // downward acceleration (negative floats up)
    float drag = 1.0f;             // speed falls as e^(-drag x seconds)

    static void declare(StructBuilder<BurstSettings>& s);
};

class ParticleBurst : public Component {
public:
    BurstStyle style = BurstStyle::sparks;
    BurstSettings custom;
    float scale = 1.0f;
    bool playOnEnable = false;
    // The particles move with the object (its position, not its rotation): an
    // effect parented to a moving car stays with the car.
    bool followObject = false;

    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float life = 1.0f;
        Color tint{1, 1, 1, 1}; // the picked colour when colours are not over life
    };

    // Adds a burst (earlier particles keep flying). Bad settings are clamped:
    // count to 0..maxParticles, times and sizes to >= 0.
    void play();
    // Removes every particle at once.
    void clear() { particles_.clear(); }
    bool playing() const { return !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }

    // The settings play() uses: the style's, or `custom`.
    BurstSettings settings() const;
    static BurstSettings preset(BurstStyle style);
    // A particle's look now: diameter in units and straight-alpha colour.
    float sizeOf(const Particle& p) const;
    Color colorOf(const Particle& p) const;

    // Bursts with particles to draw in `world`.
    static std::vector<ParticleBurst*> allLive(const World& world);

    static constexpr int maxParticles = 512; // per burst object

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
    // Moves the particles on by dt seconds (the frame step calls it with the game frame time).
    void step(float dt);

    static void declare(TypeBuilder<ParticleBurst>& t);

private:
    float random();

    std::vector<Particle> particles_;
    BurstSettings active_;
    glm::vec3 anchor_{0.0f}; // where the object was at the last step (followObject)
    uint32_t rng_ = 0;
    bool seeded_ = false;
};

} // namespace lw
