#include "driving/EndlessRoad.h"

#include "art/Lanes.h"
#include "driving/BackGroundCars.h"
#include "driving/BoardBlast.h"
#include "driving/Bus.h"
#include "driving/CarController.h"
#include "driving/GameManager.h"
#include "driving/LevelsManager.h"
#include "driving/MoveObject.h"
#include "platform/core/Content.h"
#include "platform/core/FieldTraits.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/ScreenImage.h"
#include "platform/gui/ScreenText.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/TrailRibbon.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

LW_REGISTER_COMPONENT(EndlessRoad);

void EndlessRoad::declare(lw::TypeBuilder<EndlessRoad>& t) {
    LW_FIELD(t, _themes);
    LW_FIELD(t, _roads);
    LW_FIELD(t, _startPos);
    LW_FIELD(t, layAhead).range(100, 100000);
    LW_FIELD(t, recycleBehind).range(10, 100000);
    LW_FIELD(t, segmentsAhead).range(1, 16);
    LW_FIELD(t, rebaseAfter).range(LevelsManager::segmentLength * 2, 1e7);
}

namespace {
constexpr const char* logTag = "endless";
constexpr float segmentLength = LevelsManager::segmentLength;
// A segment is taken back once the car is this far past its end: the chase
// camera hangs 25 behind, so the road under it must still be there.
constexpr float segmentBehind = 300.0f;
// The recent chunks kept for messages.
constexpr size_t recentKept = 16;
// Segments face +z as the missions lay them.
const glm::quat segmentTurn() { return glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)); }
} // namespace

void EndlessRoad::onEnable() {
    if (!_road) _road = this;
}

void EndlessRoad::onDisable() {
    if (_road == this) _road = nullptr;
}

lw::Object* EndlessRoad::carRoot() const {
    CarController* car = CarController::_carControl;
    return car ? car->object().parent() : nullptr;
}

float EndlessRoad::distance() const { return float(double(lastCarZ_) + shifted_ - double(startZ_)); }

float EndlessRoad::speedAt(float d) const { return picker_.speedAt(d); }

float EndlessRoad::worldZ(float d) const { return float(double(startZ_) + double(d) - shifted_); }

const EndlessRoad::LaidChunk* EndlessRoad::chunkAt(float d) const {
    const LaidChunk* found = nullptr;
    for (const LaidChunk& c : recent_)
        if (c.startsAt <= d) found = &c;
    return found;
}

size_t EndlessRoad::liveTrackObjects() const { return live_.size(); }

size_t EndlessRoad::pooledTrackObjects() const {
    size_t n = 0;
    for (const Pool& p : pools_) n += p.idle.size();
    return n;
}

// ---- start ----------------------------------------------------------------------

void EndlessRoad::fail(const std::string& why) {
    lw::Log::error(logTag, why);
    theme_ = 0;
}

bool EndlessRoad::begin(int theme, uint64_t seed) {
    if (theme < 1 || theme > int(_themes.size())) {
        fail("no endless road for theme " + std::to_string(theme));
        return false;
    }
    const EndlessTheme& table = _themes[size_t(theme - 1)];
    if (std::string why = ChunkPicker::check(table, size_t(theme - 1)); !why.empty()) {
        fail(why);
        return false;
    }
    for (cityType kind : table.roads) {
        const auto k = size_t(kind);
        if (k >= _roads.size() || !_roads[k]) {
            fail("endless road of theme " + std::to_string(theme) + ": road kind " + lw::enumName(kind) +
                 " has no segment template");
            return false;
        }
    }
    // A road begun again hands what it laid back to its pools first.
    for (auto* list : {&segments_, &live_, &fixed_}) {
        for (const Live& l : *list) giveBack(l);
        list->clear();
    }
    theme_ = theme;
    seed_ = seed;
    picker_ = ChunkPicker(table, seed);
    shifted_ = 0.0;
    chunksLaid_ = 0;
    recent_.clear();

    // The start: where the missions start, so the intro cameras and the chase
    // camera's fly-past look as they were set up.
    lw::Object* root = carRoot();
    startZ_ = _startPos ? _startPos->transform().position().z : -4000.0f;
    if (root && _startPos) root->transform().setPosition(_startPos->transform().position());
    lastCarZ_ = startZ_;

    // The segment under the start comes first; segment boundaries lie on
    // multiples of the segment length, as in the missions.
    firstSegmentZ_ = std::floor(startZ_ / segmentLength) * segmentLength;
    for (int i = 0; i <= segmentsAhead; ++i) laySegment();

    layItems(table.leadIn, false, 1.0f, startZ_, fixed_);
    next_ = picker_.next();
    advance(startZ_);
    return true;
}

void EndlessRoad::laySegment() {
    const EndlessTheme& table = _themes[size_t(theme_ - 1)];
    // The kinds take turns by the segment's number along the road, so the
    // sequence does not depend on which objects the pool hands out.
    const double number = std::floor((double(firstSegmentZ_) + shifted_) / segmentLength) + double(segments_.size());
    const auto turn = size_t(std::fmod(std::fmod(number, double(table.roads.size())) + double(table.roads.size()),
                                       double(table.roads.size())));
    const lw::Template* source = _roads[size_t(table.roads[turn])].get();
    const size_t pool = poolOf(source);
    lw::Object* segment = take(source);
    const float z = firstSegmentZ_ + segmentLength * float(segments_.size());
    // Placed at its start and turned to face +z, a segment covers the 4210
    // beyond it (the missions place segment i at 4210 (i - 1)).
    segment->transform().setPosition(glm::vec3(0.0f, 0.0f, z));
    segment->transform().setRotation(segmentTurn());
    segments_.push_back(Live{segment, pool});
}

// ---- the pools ------------------------------------------------------------------

size_t EndlessRoad::poolOf(const lw::Template* source) {
    for (size_t i = 0; i < pools_.size(); ++i)
        if (pools_[i].source == source) return i;
    pools_.push_back(Pool{source, {}});
    return pools_.size() - 1;
}

lw::Object* EndlessRoad::take(const lw::Template* source) {
    Pool& pool = pools_[poolOf(source)];
    while (!pool.idle.empty()) {
        lw::Object* o = pool.idle.back().get();
        pool.idle.pop_back();
        if (!o) continue; // destroyed meanwhile
        o->setActive(true);
        return o;
    }
    return world().instantiate(*source, &object());
}

void EndlessRoad::giveBack(const Live& live) {
    lw::Object* o = live.object.get();
    if (!o) return; // a picked-up boost: already gone
    // A knocked-away board destroys itself a moment later; it cannot serve again.
    if (o->get<BoardBlast>() && o->get<lw::Rigidbody>()) return;
    o->setActive(false);
    pools_[live.pool].idle.push_back(o);
}

void EndlessRoad::reset(lw::Object& o, const ChunkItem& item, const glm::vec3& at) {
    o.transform().setPosition(at);
    o.transform().setRotation(glm::quat(1, 0, 0, 0));
    // Ramps, triggers and traffic switch their volumes off when the car meets them.
    for (lw::Collider* c : o.getAllInChildren<lw::Collider>(true)) c->setEnabled(true);
    if (auto* traffic = o.get<BackGroundCars>()) traffic->reuse(item.speed);
    if (auto* bus = o.get<Bus>()) bus->_speed = item.speed;
    // A body knocked about (a rammed car) drives again as the kinematic body
    // it was made as, from rest, and jumps to its new place instead of being
    // swept there.
    for (lw::Rigidbody* body : o.getAllInChildren<lw::Rigidbody>(true)) {
        body->isKinematic = true;
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
        body->markTeleported();
    }
}

void EndlessRoad::layItems(const std::vector<ChunkItem>& items, bool mirrored, float stretch, float fromZ,
                           std::vector<Live>& into) {
    for (const ChunkItem& item : items) {
        const lw::Template* source = item.kind.get();
        if (!source) continue; // check() refuses such a table
        const size_t pool = poolOf(source);
        lw::Object* o = take(source);
        const int lane = mirrored ? -item.lane : item.lane;
        reset(*o, item, glm::vec3(Lanes::center(lane + Lanes::middle), 0.0f, fromZ + item.z * stretch));
        into.push_back(Live{o, pool});
    }
}

// ---- every frame ----------------------------------------------------------------

void EndlessRoad::onFrame() {
    if (!running()) return;
    lw::Object* root = carRoot();
    if (!root) return;
    applySpeed();
    advance(root->transform().position().z);
    sweepSpentEffects(*root);
}

void EndlessRoad::sweepSpentEffects(lw::Object& carRoot) {
    // The car's contact effects (pick-up glitter, jump dust, hit sparks) are
    // put on the car and stay there when their burst is over; a mission ends
    // before they add up, a road that never ends must clear them.
    if (effectsLayer_ == -2) effectsLayer_ = world().content() ? world().content()->layer("Effects") : -1;
    if (effectsLayer_ < 0) return;
    std::vector<lw::Object*> spent;
    const auto look = [&](lw::Object& o, auto& self) -> void {
        if (o.layer() == effectsLayer_) {
            const lw::ParticleBurst* burst = o.get<lw::ParticleBurst>();
            if (burst && !burst->playing() && o.activeInScene()) spent.push_back(&o);
            return;
        }
        for (lw::Object* child : o.children()) self(*child, self);
    };
    look(carRoot, look);
    for (lw::Object* root : world().roots())
        if (root->layer() == effectsLayer_) look(*root, look);
    for (lw::Object* o : spent) world().destroy(o);
}

void EndlessRoad::applySpeed() {
    GameManager* gm = GameManager::_manager;
    lw::Object* root = carRoot();
    MoveObject* move = root ? root->get<MoveObject>() : nullptr;
    if (!gm || !move || gm->_status != gameStatus::started) return;
    const float cruise = speedAt(distance());
    move->speed = cruise;
    // Every boost adds its speed once and it melts away slowly (5 a second),
    // so boosts a few seconds apart, as a long road has them, would stack up
    // without end: on this road a boost takes the car one boost over the
    // cruise speed, never more.
    gm->_carSpeed = std::min(gm->_carSpeed, cruise + ChunkPicker::boostSpeed);
}

void EndlessRoad::advance(float carZ) {
    if (!running()) return;
    lastCarZ_ = carZ;

    // Behind the car: track objects one by one (traffic drives on; a chunk's
    // objects leave at different times), segments whole.
    size_t kept = 0;
    for (size_t i = 0; i < live_.size(); ++i) {
        lw::Object* o = live_[i].object.get();
        if (o && o->transform().position().z >= carZ - recycleBehind) {
            live_[kept++] = live_[i];
            continue;
        }
        giveBack(live_[i]);
    }
    live_.resize(kept);
    recycleSegments(carZ);

    // Ahead of the car: chunks until layAhead.
    while (next_.chunk && worldZ(next_.startsAt) < carZ + layAhead) {
        layItems(next_.chunk->items, next_.mirrored, next_.stretch, worldZ(next_.startsAt), live_);
        ++chunksLaid_;
        recent_.push_back(LaidChunk{next_.chunk->name, next_.startsAt, next_.mirrored});
        if (recent_.size() > recentKept) recent_.erase(recent_.begin());
        next_ = picker_.next();
    }

    if (carZ - startZ_ > rebaseAfter) {
        const float by = segmentLength * std::floor((carZ - startZ_) / segmentLength);
        shiftWorld(by);
    }
}

void EndlessRoad::recycleSegments(float carZ) {
    while (!segments_.empty() && carZ > firstSegmentZ_ + segmentLength + segmentBehind) {
        const Live oldest = segments_.front();
        segments_.erase(segments_.begin());
        firstSegmentZ_ += segmentLength;
        giveBack(oldest);
        // The new one goes after the last: as many as before.
        laySegment();
    }
}

// ---- the world shift ------------------------------------------------------------

void EndlessRoad::shiftWorld(float by) {
    const glm::vec3 back(0.0f, 0.0f, -by);
    for (lw::Object* root : world().roots()) {
        // Screen images and texts read their object's position as screen
        // fractions and depth: the screen does not move with the road.
        if (root->getInChildren<lw::Canvas>(true) || root->getInChildren<lw::ScreenImage>(true) ||
            root->getInChildren<lw::ScreenText>(true))
            continue;
        root->transform().setPosition(root->transform().position() + back);
        // Bodies jump to their new place: nothing is met on the way.
        for (lw::Rigidbody* body : root->getAllInChildren<lw::Rigidbody>(true)) body->markTeleported();
        // Ribbons and bursts keep world points of their own: a moment of
        // trail is dropped rather than drawn 60 km long.
        for (lw::TrailRibbon* ribbon : root->getAllInChildren<lw::TrailRibbon>(true)) ribbon->clear();
        for (lw::ParticleBurst* burst : root->getAllInChildren<lw::ParticleBurst>(true)) burst->clear();
    }
    // Idle pooled objects sit under this object and moved with it; the road's
    // own bookkeeping follows.
    shifted_ += double(by);
    firstSegmentZ_ -= by;
    lastCarZ_ -= by;
}
