/*
 * Blends camera backgrounds and the main directional light toward the zone around the main camera.
 * Enabled zones stand in a live list; in the late frame each tests itself and gives way to an
 * earlier one that also holds the camera. State shared per world limits the blending to one step a
 * frame and marks whether the first, unfaded one is done.
 */
#include "platform/render/AmbienceZone.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/LiveList.h"

#include "platform/render/Camera.h"
#include "platform/render/Light.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace lw {

LW_REGISTER_COMPONENT(AmbienceZone);

void AmbienceZone::declare(TypeBuilder<AmbienceZone>& t) {
    LW_FIELD(t, length).range(-100000, 100000);
    LW_FIELD(t, halfWidth).range(0, 100000);
    LW_FIELD(t, halfHeight).range(0, 100000);
    LW_FIELD(t, skyColor);
    LW_FIELD(t, fogColor);
    LW_FIELD(t, fogStart).range(0, 100000);
    LW_FIELD(t, fogEnd).range(0, 100000);
    LW_FIELD(t, lightColor);
    LW_FIELD(t, lightIntensity).range(0, 10);
    LW_FIELD(t, ambientColor);
    LW_FIELD(t, blendTime).range(0, 60);
}

namespace {
// Per world: the frame a zone last acted in (one zone per frame) and whether
// any zone has acted yet (the first one snaps instead of fading).
struct WorldState {
    // The largest value, so a first frame numbered 0 doesn't look already handled.
    uint64_t frame = ~uint64_t(0);
    bool started = false;
};
std::map<const World*, WorldState>& states() {
    static std::map<const World*, WorldState> s;
    return s;
}

Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
float mix(float a, float b, float t) { return a + (b - a) * t; }
} // namespace

bool AmbienceZone::contains(const glm::vec3& world) const {
    const glm::vec3 p = transform().inverseTransformPoint(world);
    const float z0 = std::min(0.0f, length), z1 = std::max(0.0f, length);
    return std::abs(p.x) <= halfWidth && std::abs(p.y) <= halfHeight && p.z >= z0 && p.z <= z1;
}

void AmbienceZone::onEnable() { LiveList<AmbienceZone>::add(this); }

void AmbienceZone::onDisable() {
    LiveList<AmbienceZone>::remove(this);
    // The map is keyed by address: a leftover entry could make a later world at the same address
    // fade in instead of snapping.
    if (LiveList<AmbienceZone>::of(world()).empty()) states().erase(&world());
}

void AmbienceZone::onLateFrame() {
    Camera* cam = Camera::main(world());
    if (!cam || !contains(cam->transform().position())) return;
    // The first live zone of this world holding the camera acts; later ones wait.
    for (AmbienceZone* z : LiveList<AmbienceZone>::of(world())) {
        // Reaching itself means no earlier zone holds the camera.
        if (z == this) break;
        if (z->contains(cam->transform().position())) return;
    }
    WorldState& s = states()[&world()];
    const uint64_t frame = world().clock().frameCount;
    // Prevents a second blend in one frame, for instance when the zone that acted is disabled
    // before a later one gets its turn.
    if (s.frame == frame) return;
    s.frame = frame;

    // Exponential easing: about 95 % of the way in blendTime.
    const float dt = world().clock().deltaTime;
    float t = 1.0f;
    // With blendTime 1 and dt 0.1, t is 1 - e^-0.3, about 0.26. Steps multiply, so after one
    // second e^-3, about 5 %, of the gap remains at any frame rate.
    if (s.started && blendTime > 0.0f) t = 1.0f - std::exp(-3.0f * dt / blendTime);
    s.started = true;
    // t is 0 when no game time passed; the negated test also turns away NaN, which would otherwise
    // stick in the colours.
    if (!(t > 0.0f)) return;

    for (Camera* c : Camera::allEnabled(world())) c->backgroundColor = mix(c->backgroundColor, skyColor, t);
    if (DirectionalLight* l = DirectionalLight::main(world())) {
        l->fogColor = mix(l->fogColor, fogColor, t);
        l->fogStart = mix(l->fogStart, fogStart, t);
        l->fogEnd = mix(l->fogEnd, fogEnd, t);
        l->color = mix(l->color, lightColor, t);
        l->intensity = mix(l->intensity, lightIntensity, t);
        l->ambientColor = mix(l->ambientColor, ambientColor, t);
    }
}

} // namespace lw
