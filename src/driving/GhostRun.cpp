#include "driving/GhostRun.h"

#include "driving/EndlessRoad.h"
#include "driving/GhostCar.h"
#include "platform/core/Engine.h"
#include "platform/gui/UILabel.h"
#include "platform/math/Euler.h"
#include "platform/render/MeshRenderer.h"
#include "ui/LabelShadow.h"
#include "progress/StaticVariables.h"

#include <algorithm>

namespace {

constexpr const char* logTag = "ghost";
constexpr float ghostAlpha = 0.45f;
const lw::Color ghostTint{0.55f, 0.85f, 1.0f, 1.0f}; // a pale blue the body's own colour is mixed with

struct State {
    double time = 0.0;
    double nextSample = 0.0;
    double prevTime = 0.0;
    bool sampling = false;
    GhostTrack::Pose prev;
    GhostTrack recorded;
    lw::ObjectRef ghost;
    int toBeat = 0;
};

State& state() {
    static State s;
    return s;
}

// How far the endless road has moved the world back so far: poses are kept
// in road coordinates, which the shift does not change.
double worldShift() {
    const EndlessRoad* road = EndlessRoad::_road;
    return road && road->running() ? road->shifted() : 0.0;
}

GhostTrack::Pose poseOf(const lw::Transform& t) {
    const glm::vec3 p = t.position();
    const glm::vec3 e = lw::eulerFromQuat(t.rotation());
    return {p.x, p.y, float(double(p.z) + worldShift()), e.x, e.y, e.z};
}

GhostTrack::Pose mix(const GhostTrack::Pose& a, const GhostTrack::Pose& b, float k) {
    auto lerp = [k](float u, float v) { return u + (v - u) * k; };
    auto angle = [k](float u, float v) {
        float d = std::fmod(v - u, 360.0f);
        if (d > 180.0f) d -= 360.0f;
        if (d < -180.0f) d += 360.0f;
        return u + d * k;
    };
    return {lerp(a.x, b.x),           lerp(a.y, b.y),         lerp(a.z, b.z),
            angle(a.pitch, b.pitch), angle(a.yaw, b.yaw), angle(a.roll, b.roll)};
}

lw::Material ghostMaterial(lw::Material m) {
    const float k = 0.75f;
    m.color = lw::Color{m.color.r + (ghostTint.r - m.color.r) * k, m.color.g + (ghostTint.g - m.color.g) * k,
                        m.color.b + (ghostTint.b - m.color.b) * k, ghostAlpha};
    m.shader = lw::ShaderKind::transparent;
    return m;
}

// A see-through copy of a renderer of the car (the body, a wheel): the same
// mesh and placement, no other component.
void copyRenderer(lw::World& world, const lw::Object& from, lw::Object* parent) {
    lw::Object* o = world.createObject(from.name(), parent);
    o->transform().setLocalPosition(from.transform().localPosition());
    o->transform().setLocalRotation(from.transform().localRotation());
    o->transform().setLocalScale(from.transform().localScale());
    if (const auto* r = from.get<lw::MeshRenderer>()) {
        auto* copy = o->add<lw::MeshRenderer>();
        copy->mesh = r->mesh;
        std::vector<lw::Material> materials;
        for (int i = 0; i < std::max(r->materialCount(), 1); ++i)
            materials.push_back(ghostMaterial(r->materialCount() ? r->sharedMaterial(i) : lw::Material{}));
        copy->setMaterials(materials);
    }
    for (const lw::Object* child : from.children()) copyRenderer(world, *child, o);
}

lw::Object* makeGhost(lw::World& world, const lw::Object& carBody, GhostTrack track) {
    lw::Object* root = world.createObject("Ghost");
    root->setTag("Ghost");
    copyRenderer(world, carBody, root);
    lw::Object* body = root->child(0);
    body->setName("Body");
    // Shown by the ghost car's first placement; the player's body may still be
    // switched off as it is copied.
    body->setActive(false);
    auto* car = root->add<GhostCar>();
    car->body = body;
    car->setTrack(std::move(track));
    car->show(0.0);
    return root;
}

// "TO BEAT: 1234" under the HUD's figures, while a challenge is driven.
void showScoreToBeat(lw::World& world, int score) {
    lw::Object* area = world.find("Hud/PlayArea");
    if (!area) {
        lw::Log::warning(logTag, "no Hud/PlayArea for the score to beat");
        return;
    }
    // A dark copy first, a little down and to the right, as the HUD's other
    // figures have: the line sits over the sky, which can be as bright as it.
    lw::Object* shade = world.createObject("ToBeatShadow", area);
    auto* shadow = shade->add<lw::UILabel>();
    shadow->fontSize = 34.0f;
    shadow->anchor = {0.5025f, 0.7515f};
    shadow->size = {480.0f, 44.0f};
    shadow->color = lw::Color{0.0f, 0.0f, 0.0f, 0.85f};
    lw::Object* o = world.createObject("ToBeat", area);
    auto* label = o->add<lw::UILabel>();
    label->text = "TO BEAT: " + std::to_string(score);
    label->fontSize = 34.0f;
    label->anchor = {0.5f, 0.755f};
    label->size = {480.0f, 44.0f};
    label->color = lw::Color{1.0f, 0.66f, 0.3f, 1.0f};
    shade->add<LabelShadow>()->source = label;
    lw::Log::info(logTag, label->text);
}

} // namespace

std::string GhostRun::keyForSelection() {
    using S = StaticVariables;
    // The theme's endless road is not one road twice (every run is seeded
    // anew): it keeps no ghost. The daily road is the same all day.
    if (S::selectedRoad == RoadKind::daily) return std::string(GhostStore::dailyKey);
    if (S::selectedRoad != RoadKind::mission) return {};
    if (S::selectedThemeNumber < 1 || S::selectedLevelNumber < 1) return {};
    return GhostStore::missionKey(S::selectedThemeNumber, S::selectedLevelNumber);
}

void GhostRun::begin(lw::World& world, const lw::Object* carBody, const std::string& key) {
    State& s = state();
    s = State{};
    s.sampling = true;
    std::optional<GhostTrack> track;
    const bool daily = key == GhostStore::dailyKey;
    // A challenge races on its day's road: the drive the link opened and every
    // retry of it, until another road is driven.
    auto& active = ChallengeLink::active();
    auto& pending = ChallengeLink::pending();
    if (daily && pending && pending->day == StaticVariables::dailyDay) {
        active = std::move(pending);
        pending.reset();
    }
    if (active && (!daily || active->day != StaticVariables::dailyDay)) active.reset();
    if (active) {
        s.toBeat = active->score;
        track = active->track;
        showScoreToBeat(world, s.toBeat);
    }
    if (!track && !key.empty()) {
        // The daily ghost is of one day: yesterday's best is another road.
        if (auto stored = GhostStore::load(key); stored && (!daily || stored->day == StaticVariables::dailyDay))
            track = std::move(stored->track);
    }
    if (!track || track->empty()) return;
    if (!GhostStore::shown()) {
        lw::Log::info(logTag, "ghosts are switched off");
        return;
    }
    if (!carBody) {
        lw::Log::warning(logTag, "no car body to give the ghost its look");
        return;
    }
    s.ghost = makeGhost(world, *carBody, std::move(*track));
    lw::Log::info(logTag, "racing the ghost of \"" + key + "\"");
}

void GhostRun::frame(const lw::Transform& car, float dt) {
    State& s = state();
    if (!s.sampling) return;
    const GhostTrack::Pose now = poseOf(car);
    const double step = 1.0 / s.recorded.rate();
    if (s.recorded.empty()) {
        s.recorded.add(now);
        s.nextSample = step;
    } else {
        s.time += double(std::max(dt, 0.0f));
        // Samples fall between frames: each is the pose at its own moment.
        while (s.nextSample <= s.time + 1e-9) {
            const double span = s.time - s.prevTime;
            const float k = span > 0.0 ? float((s.nextSample - s.prevTime) / span) : 1.0f;
            if (!s.recorded.add(mix(s.prev, now, std::clamp(k, 0.0f, 1.0f)))) {
                s.sampling = false; // full: the ghost keeps its first half hour
                break;
            }
            s.nextSample += step;
        }
    }
    s.prev = now;
    s.prevTime = s.time;
}

bool GhostRun::runEnded(std::string_view key, int score, int day) {
    State& s = state();
    if (key.empty() || s.recorded.empty()) return false;
    const bool daily = key == GhostStore::dailyKey;
    if (auto stored = GhostStore::load(key); stored && stored->score >= score && (!daily || stored->day == day))
        return false;
    GhostStore::save(key, GhostStore::Entry{daily ? day : -1, score, s.recorded});
    lw::Log::info(logTag, "a new best run under \"" + std::string(key) + "\": " + std::to_string(score) + ", " +
                              std::to_string(s.recorded.size()) + " samples");
    return true;
}

double GhostRun::time() { return state().time; }
double GhostRun::zOffset() { return -worldShift(); }
const GhostTrack& GhostRun::recorded() { return state().recorded; }
lw::Object* GhostRun::ghostObject() { return state().ghost.get(); }
int GhostRun::scoreToBeat() { return state().toBeat; }
