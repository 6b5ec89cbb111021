/*
 * Throws out short-lived particles and moves them on the CPU. play() cleans the chosen settings,
 * keeps them in active_ and appends new particles; onFrame() passes the clock's delta to step(),
 * which moves, ages and removes them. sizeOf() and colorOf() work out a particle's look from its
 * age and active_. All particles of one object share active_, so a second play() with another
 * style also changes the drag, gravity and look of those still flying. Enabling and disabling keep
 * the LiveList up to date, which allLive() reads.
 */
#include "platform/render/ParticleBurst.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/LiveList.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace lw {

LW_REGISTER_COMPONENT(ParticleBurst);

void ParticleBurst::declare(TypeBuilder<ParticleBurst>& t) {
    LW_FIELD(t, style);
    LW_FIELD(t, custom);
    LW_FIELD(t, scale).range(0, 1000);
    LW_FIELD(t, playOnEnable);
    LW_FIELD(t, followObject);
    t.message("play", &ParticleBurst::play);
    t.message("clear", &ParticleBurst::clear);
}

namespace {
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
} // namespace

BurstSettings ParticleBurst::preset(BurstStyle style) {
    // Designated in the fields' order; what a style leaves out keeps its default.
    switch (style) {
    case BurstStyle::sparks: // a scrape or a hit: many small hot dots, fast, falling; bright to the end
        return {.count = 40, .speed = 14.0f, .speedSpread = 0.6f, .spread = 70.0f, .lifetime = 0.4f,
                .lifetimeSpread = 0.4f, .startSize = 0.42f, .endSize = 0.1f, .startColor = {1.0f, 0.95f, 0.45f, 1.0f},
                .endColor = {1.0f, 0.42f, 0.05f, 0.5f}, .gravity = 18.0f, .drag = 1.8f};
    case BurstStyle::glitter: // a pick-up: gold, white and cyan flecks drifting up
        return {.count = 40, .speed = 6.5f, .lifetime = 1.0f, .lifetimeSpread = 0.5f, .startSize = 0.6f,
                .endSize = 0.15f, .startColor = {1.0f, 0.86f, 0.25f, 1.0f}, .endColor = {0.55f, 0.95f, 1.0f, 1.0f},
                .colorOverLife = false, .gravity = -2.0f, .drag = 2.4f};
    case BurstStyle::blast: // an explosion: a white-hot core that burns out to orange and red
        return {.count = 56, .speed = 15.0f, .speedSpread = 0.7f, .lifetime = 0.7f, .lifetimeSpread = 0.45f,
                .startSize = 2.2f, .endSize = 0.7f, .startColor = {1.0f, 0.95f, 0.65f, 1.0f},
                .endColor = {0.95f, 0.25f, 0.08f, 0.0f}, .gravity = 2.0f, .drag = 3.2f};
    case BurstStyle::dust: // a take-off or landing: a wide ring of puffs thrown out low, rising as they fade
        return {.count = 28, .speed = 9.0f, .speedSpread = 0.6f, .spread = 88.0f, .lifetime = 0.75f,
                .lifetimeSpread = 0.35f, .startSize = 0.7f, .endSize = 2.0f, .startColor = {0.96f, 0.93f, 0.86f, 0.75f},
                .endColor = {0.96f, 0.93f, 0.86f, 0.0f}, .gravity = -1.5f /* it rises as it spreads, clear of the road */,
                .drag = 3.0f};
    case BurstStyle::custom: break;
    }
    // Reached for `custom` and gives the plain field defaults; settings() takes the `custom` field
    // itself and does not come here for it.
    return {};
}

BurstSettings ParticleBurst::settings() const { return style == BurstStyle::custom ? custom : preset(style); }

// Gives a value from 0 up to but not including 1. The top 24 bits fit a float exactly, so rounding
// cannot lift the result to 1; 8388608 / 16777216 gives 0.5. A state of 0 would stay 0 for good,
// so play() must seed rng_ first.
float ParticleBurst::random() {
    // xorshift32: small, and its own stream.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return float(rng_ >> 8) / float(1u << 24);
}

void ParticleBurst::play() {
    BurstSettings s = settings();
    // The scale goes into speed, size and gravity but not into times or drag, so a burst at scale
    // 2 flies the same path twice as large in the same time. A scale that is not finite counts as
    // 1, a negative one as 0.
    const float k = std::max(0.0f, finiteOr(scale, 1.0f));
    s.count = std::clamp(s.count, 0, maxParticles);
    s.speed = std::max(0.0f, finiteOr(s.speed, 0.0f)) * k;
    s.speedSpread = std::clamp(finiteOr(s.speedSpread, 0.0f), 0.0f, 1.0f);
    s.spread = std::clamp(finiteOr(s.spread, 180.0f), 0.0f, 180.0f);
    s.lifetime = std::max(0.0f, finiteOr(s.lifetime, 0.0f));
    s.lifetimeSpread = std::clamp(finiteOr(s.lifetimeSpread, 0.0f), 0.0f, 1.0f);
    s.startSize = std::max(0.0f, finiteOr(s.startSize, 0.0f)) * k;
    s.endSize = std::max(0.0f, finiteOr(s.endSize, 0.0f)) * k;
    s.gravity = finiteOr(s.gravity, 0.0f) * k;
    s.drag = std::max(0.0f, finiteOr(s.drag, 0.0f));
    // step(), sizeOf() and colorOf() read this copy, so later edits to style, custom or scale show
    // only after the next play().
    active_ = s;
    if (!seeded_) {
        // Setting the lowest bit keeps the seed from being 0. Seeding happens once per object, so
        // a second play() continues the stream and looks different from the first.
        rng_ = uint32_t(object().serial() * 2654435761u) | 1u;
        seeded_ = true;
    }

    const glm::vec3 origin = transform().position();
    // step() measures the object's next move from here; a stale anchor would make new particles
    // jump by the distance travelled since the last step.
    anchor_ = origin;
    glm::vec3 axis = transform().transformDirection(s.direction);
    // A direction of zero or NaN length fails the comparison and becomes straight up, as
    // normalizing it would give NaN.
    axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(0, 1, 0);
    // The cross product needs a helper that is not parallel to the axis, so a nearly vertical axis
    // takes x instead of y. u and v then span the plane across the axis.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(helper, axis)), v = glm::cross(axis, u);
    // The cosine bounds c below: 180 degrees gives -1 and the whole sphere, 70 degrees gives about
    // 0.342 and a cone.
    const float cosSpread = std::cos(glm::radians(s.spread));
    for (int i = 0; i < s.count && int(particles_.size()) < maxParticles; ++i) {
        // Uniform over the cap of the sphere within `spread` of the axis.
        const float c = 1.0f - random() * (1.0f - cosSpread);
        // Rounding can push 1 - c * c just below 0, where the square root would be NaN.
        const float sn = std::sqrt(std::max(0.0f, 1.0f - c * c));
        const float phi = random() * glm::two_pi<float>();
        const glm::vec3 dir = axis * c + (u * std::cos(phi) + v * std::sin(phi)) * sn;
        Particle p;
        p.position = origin;
        // The spread only slows particles down: speed 14 with spread 0.6 gives speeds from 14 down
        // to just above 5.6.
        p.velocity = dir * s.speed * (1.0f - s.speedSpread * random());
        p.life = s.lifetime * (1.0f - s.lifetimeSpread * random());
        if (!s.colorOverLife) p.tint = lerp(s.startColor, s.endColor, random());
        // Dropping particles without a lifetime keeps p.life above 0, which sizeOf() and colorOf()
        // divide by.
        if (p.life > 0.0f) particles_.push_back(p);
    }
}

void ParticleBurst::step(float dt) {
    if (particles_.empty()) return;
    // Done before the dt test, so the particles follow the object even in a step with zero time.
    if (followObject) {
        // Carried along by the object's moves (not its turns): a burst on a
        // car at speed stays round the car instead of falling behind at once.
        const glm::vec3 here = transform().position();
        const glm::vec3 moved = here - anchor_;
        anchor_ = here;
        // One NaN or infinite component makes the sum non-finite, and the whole move is then
        // skipped. Added once, it would stay in the positions.
        if (std::isfinite(moved.x + moved.y + moved.z))
            for (Particle& p : particles_) p.position += moved;
    }
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(dt > 0.0f)) return;
    // The exponential makes drag independent of the frame rate: two steps of dt / 2 slow a
    // particle as much as one of dt. Drag 1.8 over 0.1 s keeps about 0.835 of the speed.
    const float keep = std::exp(-active_.drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity *= keep;
        p.velocity.y -= active_.gravity * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
}

float ParticleBurst::sizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    // Linear over life: a blast at scale 1 goes from 2.2 to 0.7 and measures 1.45 halfway.
    return active_.startSize + (active_.endSize - active_.startSize) * t;
}

Color ParticleBurst::colorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    if (active_.colorOverLife) return lerp(active_.startColor, active_.endColor, t);
    Color c = p.tint;
    // The picked colour holds for the first 60% of life, then fades along a smooth curve: at t =
    // 0.8 fade is 0.5 and half the alpha is left.
    const float fade = std::clamp((t - 0.6f) / 0.4f, 0.0f, 1.0f);
    c.a *= 1.0f - fade * fade * (3.0f - 2.0f * fade);
    return c;
}

std::vector<ParticleBurst*> ParticleBurst::allLive(const World& world) {
    std::vector<ParticleBurst*> out;
    for (ParticleBurst* b : LiveList<ParticleBurst>::of(world))
        if (b->playing()) out.push_back(b);
    return out;
}

void ParticleBurst::onEnable() {
    // Listing comes first, but allLive() still leaves the object out until it has particles.
    LiveList<ParticleBurst>::add(this);
    if (playOnEnable) play();
}

void ParticleBurst::onDisable() {
    LiveList<ParticleBurst>::remove(this);
    // Particles do not survive a disable; enabling again starts empty unless playOnEnable is set.
    particles_.clear();
}

void ParticleBurst::onFrame() { step(world().clock().deltaTime); }

void BurstSettings::declare(StructBuilder<BurstSettings>& s) {
    // play() applies its own limits on top of these ranges: a count of 10000 is cut to
    // maxParticles and a negative speed becomes 0.
    LW_FIELD(s, count).range(0, 10000);
    LW_FIELD(s, speed).range(-1000, 1000);
    LW_FIELD(s, speedSpread).range(0, 1);
    LW_FIELD(s, spread).range(0, 180);
    LW_FIELD(s, direction);
    LW_FIELD(s, lifetime).range(0, 60);
    LW_FIELD(s, lifetimeSpread).range(0, 1);
    LW_FIELD(s, startSize).range(0, 100);
    LW_FIELD(s, endSize).range(0, 100);
    LW_FIELD(s, startColor);
    LW_FIELD(s, endColor);
    LW_FIELD(s, colorOverLife);
    LW_FIELD(s, gravity).range(-1000, 1000);
    LW_FIELD(s, drag).range(0, 100);
}

} // namespace lw
