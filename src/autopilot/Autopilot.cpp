#include "autopilot/Autopilot.h"

#include "driving/BackGroundCars.h"
#include "driving/Bus.h"
#include "driving/CarController.h"
#include "driving/EndlessRoad.h"
#include "driving/GameManager.h"
#include "driving/LevelsManager.h"
#include "platform/core/World.h"
#include "platform/input/InputBuilder.h"
#include "platform/physics/Collider.h"
#include "progress/StaticVariables.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

// A swipe as a thumb makes it: a quarter of the screen width (up: of its
// height) across three frames from the middle of the screen, then the lift.
constexpr int swipeMoveFrames = 3;
constexpr int touchId = 0;
// Plans are made every few frames, the planner's own step.
constexpr std::uint64_t planEvery = 3;
// What the planner takes off a plan for each swipe in it.
constexpr double swipeCost = 3.0;

bool is(const lw::Object& o, const char* kind) { return o.tag() == kind || o.name() == kind; }

using SeenCars = std::vector<std::pair<const BackGroundCars*, size_t>>; // traffic car, its entry in out

void collect(const lw::Object& o, float fromZ, float toZ, std::vector<RoadThing>& out, SeenCars& seenCars) {
    if (!o.activeInScene()) return;
    for (const auto& c : o.components()) {
        const auto* collider = dynamic_cast<const lw::Collider*>(c.get());
        if (!collider || !collider->enabled()) continue;
        RoadThing t;
        // Kinds in the order the car's trigger handler tests them.
        if (is(o, "Jumper")) t.kind = ThingKind::Ramp;
        else if (is(o, "Obstacle")) t.kind = ThingKind::Obstacle;
        else if (is(o, "Boost")) t.kind = ThingKind::Boost;
        else if (is(o, "BackSide") || is(o, "Side")) t.kind = ThingKind::Traffic;
        else continue;
        const lw::Bounds b = collider->bounds();
        if (b.max.z < fromZ || b.min.z > toZ) continue;
        t.lane = LanePlanner::laneOf(b.center().x);
        t.zMin = b.min.z;
        t.zMax = b.max.z;
        t.refZ = o.transform().position().z;
        if (t.kind == ThingKind::Traffic) {
            // One thing per traffic car, spanning its three volumes.
            const BackGroundCars* car = o.getInParent<BackGroundCars>();
            if (!car) continue;
            const auto seen = std::find_if(seenCars.begin(), seenCars.end(), [&](const auto& s) { return s.first == car; });
            if (seen != seenCars.end()) {
                RoadThing& r = out[seen->second];
                r.zMin = std::min(r.zMin, t.zMin);
                r.zMax = std::max(r.zMax, t.zMax);
                continue;
            }
            seenCars.emplace_back(car, out.size());
            const glm::vec3 p = car->object().transform().position();
            t.lane = LanePlanner::laneOf(p.x);
            t.refZ = p.z;
            t.speed = std::max(0.0f, car->speed);
        } else if (const Bus* bus = o.getInParent<Bus>()) {
            t.refZ = bus->object().transform().position().z;
            t.speed = std::max(0.0f, bus->_speed);
        }
        out.push_back(t);
    }
    for (const lw::Object* child : o.children()) collect(*child, fromZ, toZ, out, seenCars);
}

} // namespace

Autopilot::Autopilot(const Settings& settings) : settings_(settings), random_(settings.seed) {}

bool Autopilot::readCar(CarView& car, float airTime) {
    const CarController* control = CarController::_carControl;
    const GameManager* gm = GameManager::_manager;
    if (!control || !gm) return false;
    const lw::Object& body = control->object();
    car.z = body.transform().position().z;
    car.lane = LanePlanner::laneOf(control->targetPos().x);
    const float x = body.transform().localPosition().x;
    const float target = Lanes::center(car.lane);
    car.fromLane = car.lane;
    if (std::abs(x - target) > 0.3f) car.fromLane = std::clamp(car.lane + (x < target ? -1 : 1), 0, Lanes::count - 1);
    car.speed = gm->_carSpeed;
    car.airTime = airTime;
    car.theme = StaticVariables::selectedThemeNumber;
    car.backHits = gm->hitBackofCars;
    car.boosting = control->_state == CarState::boost;
    return true;
}

std::vector<RoadThing> Autopilot::readRoad(const lw::World& world, float fromZ, float toZ) {
    std::vector<RoadThing> out;
    SeenCars seen;
    const GameManager* gm = GameManager::_manager;
    const LevelsManager* levels = gm ? gm->object().get<LevelsManager>() : nullptr;
    const lw::Object* parent = levels ? levels->_currentLevel._levelParent.get() : nullptr;
    if (parent) {
        collect(*parent, fromZ, toZ, out, seen);
    } else if (const EndlessRoad* endless = EndlessRoad::_road) {
        // The endless road keeps what it lays under its own object.
        collect(endless->object(), fromZ, toZ, out, seen);
    } else {
        for (const lw::Object* root : world.roots()) collect(*root, fromZ, toZ, out, seen);
    }
    // Traffic that has not woken yet (the player is 350 or more away) waits in place.
    const float carZ = CarController::_carControl ? CarController::_carControl->object().transform().position().z : fromZ;
    for (RoadThing& t : out) t.awake = t.speed > 0 && t.refZ - carZ < LanePlanner::wakeDistance;
    LanePlanner::settleTraffic(out);
    return out;
}

void Autopilot::startSwipe(lw::InputBuilder& input, glm::vec2 direction, float length) {
    const glm::vec2 screen(float(input.screenWidth()), float(input.screenHeight()));
    swipeFrom_ = screen * 0.5f;
    swipeTravel_ = direction * (direction.x != 0.0f ? screen.x : screen.y) * length;
    swipeFrame_ = 0;
    input.touchDown(touchId, swipeFrom_);
}

void Autopilot::continueSwipe(lw::InputBuilder& input) {
    ++swipeFrame_;
    if (swipeFrame_ <= swipeMoveFrames) {
        input.touchMove(touchId, swipeFrom_ + swipeTravel_ * (float(swipeFrame_) / float(swipeMoveFrames)));
    } else {
        input.touchUp(touchId, swipeFrom_ + swipeTravel_);
        swipeFrame_ = -1;
    }
}

void Autopilot::drive(lw::World& world, lw::InputBuilder& input, std::uint64_t frame) {
    const CarController* control = CarController::_carControl;
    const GameManager* gm = GameManager::_manager;
    const double now = world.clock().time;
    const double real = world.clock().unscaledTime;
    // Take-offs are noted in the frame they show, swipe or not.
    if (control) {
        if (control->airborne() && !wasAirborne_) takeOffTime_ = now;
        wasAirborne_ = control->airborne();
    }
    if (swipeFrame_ >= 0) {
        continueSwipe(input);
        return;
    }
    if (!settings_.drives || !control || !gm) return;
    if (gm->_status == gameStatus::failed || gm->_status == gameStatus::completed) return;
    if (control->tutoLeftisPlaying || control->tutoRightisPlaying || control->tutoJumpisPlaying) {
        pendingAction_ = 0;
        if (answerPrompt(input, real)) ++swipes_;
        return;
    }
    promptSeen_ = -1.0;
    if (control->_state == CarState::animating) {
        pendingAction_ = 0;
        return;
    }
    if (pendingAction_ != 0) {
        if (real < pendingAt_) return;
        // The finger moves at last; a novice's swipe may come out too short or the wrong way.
        const int side = pendingAction_;
        pendingAction_ = 0;
        const double roll = std::uniform_real_distribution<double>(0.0, 1.0)(random_);
        if (roll < settings_.novice.missChance) {
            startSwipe(input, glm::vec2(float(side), 0.0f), 0.02f); // under the reader's shortest swipe
            ++missed_;
        } else if (roll < settings_.novice.missChance + settings_.novice.wrongChance) {
            startSwipe(input, glm::vec2(float(-side), 0.0f));
            ++wrong_;
        } else {
            startSwipe(input, glm::vec2(float(side), 0.0f));
        }
        ++swipes_;
        return;
    }
    if (frame % planEvery != 0) return;

    // Seconds since take-off while the flight still matters to the plan. A
    // flight held half a second longer (an up swipe) is seen as the same
    // flight half a second younger.
    float airTime = -1.0f;
    const double sinceTakeOff = now - takeOffTime_;
    if (takeOffTime_ > 0 && sinceTakeOff < LanePlanner::hold + 1.1) {
        double t = sinceTakeOff;
        if (control->airborne() && t > LanePlanner::hold + 0.03) t -= 0.5;
        if (!control->airborne() && t < LanePlanner::hold) t = LanePlanner::hold; // came down early
        if (t < LanePlanner::hold + 0.55) airTime = float(t);
    }
    CarView car;
    if (!readCar(car, airTime)) return;
    if (car.lane != lastLane_) {
        changeTime_ = now;
        lastLane_ = car.lane;
    }
    car.changeSteps = changeTime_ < 0 ? 1000 : int((now - changeTime_) / LanePlanner::step);
    const float ahead = car.speed * float(LanePlanner::step * LanePlanner::steps) + 60.0f;
    const std::vector<RoadThing> road = readRoad(world, car.z - 20.0f, car.z + ahead);

    if (settings_.novice.on) {
        noviceDecides(road, car, real);
        return;
    }
    const LanePlan plan = LanePlanner().plan(car, road);
    if (plan.action != 0) {
        startSwipe(input, glm::vec2(float(plan.action), 0.0f));
        ++swipes_;
        return;
    }
    if (settings_.extraSwipes > 0 && maybeExtra(input, plan, road, car)) {
        ++swipes_;
        ++extras_;
    }
}

bool Autopilot::answerPrompt(lw::InputBuilder& input, double real) {
    if (promptSeen_ < 0) promptSeen_ = real;
    if (real - promptSeen_ < settings_.promptDelay) return false;
    const CarController* control = CarController::_carControl;
    const glm::vec2 asked = control->tutoLeftisPlaying    ? glm::vec2(-1.0f, 0.0f)
                            : control->tutoRightisPlaying ? glm::vec2(1.0f, 0.0f)
                                                          : glm::vec2(0.0f, 1.0f);
    startSwipe(input, asked);
    promptSeen_ = -1.0;
    ++prompts_;
    return true;
}

void Autopilot::noviceDecides(const std::vector<RoadThing>& road, const CarView& car, double real) {
    // The novice's finger follows a reaction time after it decides, one drawn
    // for each swipe: it plans the swipe to make then and makes it then,
    // whatever has come up since. Unlike the expert it does not wait for the
    // last moment: a swipe as good as holding on is made at once.
    if (late_ < 0) {
        const double reaction =
            std::uniform_real_distribution<double>(settings_.novice.reactionMin, settings_.novice.reactionMax)(random_);
        late_ = std::max(1, int(std::lround(reaction / LanePlanner::step)));
    }
    const LanePlan plan = LanePlanner().plan(car, road, 0, late_);
    int side = 0;
    double best = -std::numeric_limits<double>::infinity();
    for (int a : {-1, 1})
        if (plan.values[size_t(a + 1)] > best) best = plan.values[size_t(a + 1)], side = a;
    if (!plan.safe) side = plan.action;
    else if (!(best > plan.values[1] - swipeCost * 0.5)) side = 0;
    if (side == 0) return;
    pendingAction_ = side;
    pendingAt_ = real + late_ * LanePlanner::step;
    late_ = -1;
}

bool Autopilot::maybeExtra(lw::InputBuilder& input, const LanePlan& plan, const std::vector<RoadThing>& road,
                           const CarView& car) {
    const double chance = settings_.extraSwipes * LanePlanner::step;
    if (std::uniform_real_distribution<double>(0.0, 1.0)(random_) >= chance) return false;
    // A swipe keeps the finger busy for five frames: only when no lane change is due that soon.
    if (!plan.safe) return false;
    const LanePlan busy = LanePlanner().plan(car, road, 2);
    if (!busy.safe || busy.values[1] < plan.values[1] - 1.0) return false;
    const int pick = std::uniform_int_distribution<int>(0, 2)(random_);
    if (pick == 0) {
        startSwipe(input, {0.0f, -1.0f}); // the game ignores down swipes
        return true;
    }
    if (pick == 1) {
        // An up swipe raises the next jump: only with no ramp in the next two seconds and on the road.
        if (car.airTime >= 0) return false;
        for (const RoadThing& t : road)
            if (t.kind == ThingKind::Ramp && t.zMin - car.z < car.speed * 2.0f + 150.0f) return false;
        startSwipe(input, {0.0f, 1.0f});
        return true;
    }
    // A lane change the plan finds just as good, made on the road.
    if (car.airTime >= 0) return false;
    const int side = std::uniform_int_distribution<int>(0, 1)(random_) ? 1 : -1;
    const double keep = plan.values[1], other = plan.values[size_t(side + 1)];
    if (!plan.safe || !std::isfinite(other) || other < keep - 1.0) return false;
    startSwipe(input, {float(side), 0.0f});
    return true;
}
