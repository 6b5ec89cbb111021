#include "autopilot/LanePlanner.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double minusInfinity = -std::numeric_limits<double>::infinity();

// Flight windows, from take-off, measured on the car's height curve (it eases
// toward 10 at 5 a second and back to the road after the hold), each with a
// little room: above the blocks, above traffic, low enough to pick things up.
constexpr double clearBlocksFrom = 0.1, clearBlocksUntil = LanePlanner::hold + 0.22;
constexpr double clearTrafficFrom = 0.08, clearTrafficUntil = LanePlanner::hold + 0.3;
constexpr double lowAgainFrom = LanePlanner::hold + 0.5;
constexpr double mayTouchRampsFrom = LanePlanner::hold + 0.3;
// A lane swipe in the first half second of a flight would hold it longer: the plan makes none then.
constexpr double steerInAirFrom = 0.6;
// A lane change: about 0.1 s in both lanes after 0.1 s in the old one; the
// state counts steps down from this.
constexpr int changeSteps = 4;
constexpr int airSteps = int(LanePlanner::hold / LanePlanner::step + 0.55 / LanePlanner::step + 0.5);

struct StepInfo {
    std::array<bool, Lanes::count> obstacle{}, traffic{}, trafficFirst{}, rampFirst{}, boostFirst{}, blocked{};
};

struct State {
    int lane = Lanes::middle, from = Lanes::middle, cd = 0, air = -1;
    bool boosted = false; // picked up a boost on the way: faster from then on
};

int stateIndex(const State& s) {
    return (((s.lane * Lanes::count + s.from) * (changeSteps + 1) + s.cd) * (airSteps + 1) + (s.air + 1)) * 2 + int(s.boosted);
}
constexpr int stateCount = Lanes::count * Lanes::count * (changeSteps + 1) * (airSteps + 1) * 2;
constexpr float boostSpeed = 100.0f;
constexpr float maxBoostedSpeed = 300.0f;

double airSeconds(int air) { return air * LanePlanner::step; }
bool clearOfBlocks(int air) {
    return air >= 0 && airSeconds(air) >= clearBlocksFrom && airSeconds(air) + LanePlanner::step <= clearBlocksUntil;
}
bool clearOfTraffic(int air) {
    return air >= 0 && airSeconds(air) >= clearTrafficFrom && airSeconds(air) + LanePlanner::step <= clearTrafficUntil;
}
bool low(int air) { return air < 0 || airSeconds(air) >= lowAgainFrom; }
bool mayTouchRamps(int air) { return air >= 0 && airSeconds(air) + LanePlanner::step > mayTouchRampsFrom; }
bool steerable(int air) { return air < 0 || airSeconds(air) >= steerInAirFrom; }

// Marks in each step what the car meets in each lane. `slow` and `fast` bound
// the car's speed: it may be anywhere between the two runs.
void fillSteps(std::vector<StepInfo>& info, const CarView& car, const std::vector<RoadThing>& things, float slow,
               float fast) {
    using P = LanePlanner;
    for (const RoadThing& t : things) {
        const bool hazard = t.kind == ThingKind::Obstacle || t.kind == ThingKind::Traffic;
        // Moving blocks (buses) get more room: their speed is only known, not their start.
        const float margin = !hazard ? 0.0f : t.speed > 0 && t.kind == ThingKind::Obstacle ? fast * 0.08f + 2.0f
                                                                                             : fast * 0.04f + 0.5f;
        const double wakeAt = t.awake ? 0.0 : std::max(0.0, double(t.refZ - car.z - P::wakeDistance) / slow);
        const auto shift = [&](double time) {
            if (t.speed <= 0) return 0.0;
            double d = t.speed * std::max(0.0, time - wakeAt);
            if (t.refZ + d > t.stopZ) d = std::max(0.0, double(t.stopZ - t.refZ));
            return d;
        };
        bool met = false;
        for (int k = 0; k < P::steps; ++k) {
            const double t0 = k * P::step, t1 = t0 + P::step;
            // The slow car is the last to leave a thing, the fast one the first to reach it.
            const double car0 = car.z + slow * t0, car1 = car.z + fast * t1;
            const double min1 = t.zMin + shift(t1) - margin, max0 = t.zMax + shift(t0) + margin;
            if (min1 - (car1 + P::carHalfLength) > 0) continue; // still ahead at the end of the step
            if ((car0 - P::carHalfLength) - max0 > 0) {        // behind the car already
                if (t.speed <= 0) break;
                continue;
            }
            StepInfo& s = info[size_t(k)];
            const int l = t.lane;
            const bool first = !met;
            met = true;
            switch (t.kind) {
            case ThingKind::Obstacle: s.obstacle[size_t(l)] = true; break;
            case ThingKind::Traffic:
                s.traffic[size_t(l)] = true;
                if (first) s.trafficFirst[size_t(l)] = true;
                break;
            case ThingKind::Ramp:
                if (first) s.rampFirst[size_t(l)] = true;
                break;
            case ThingKind::Boost:
                if (first) s.boostFirst[size_t(l)] = true;
                break;
            }
            // The lane-block test: something beside the car's own position.
            if (hazard && car1 >= t.zMin + shift(t0) - 0.3 && car0 <= t.zMax + shift(t1) + 0.3)
                s.blocked[size_t(l)] = true;
        }
    }
}

} // namespace

int LanePlanner::laneOf(float x) { return Lanes::nearest(x); }

void LanePlanner::settleTraffic(std::vector<RoadThing>& things) {
    for (RoadThing& car : things) {
        if (car.kind != ThingKind::Traffic) continue;
        for (const RoadThing& t : things)
            if (t.lane == car.lane && (t.kind == ThingKind::Obstacle || t.kind == ThingKind::Ramp) && t.speed == 0 &&
                t.zMin > car.refZ)
                car.stopZ = std::min(car.stopZ, t.zMin - lookAhead);
    }
}

LanePlan LanePlanner::plan(const CarView& car, const std::vector<RoadThing>& things, int holdSteps, int decideAt) const {
    const float v = std::max(car.speed, 1.0f);
    decideAt = std::clamp(decideAt, 0, steps - 1);
    holdSteps = std::max(holdSteps, decideAt);

    // Where each thing is along the road during each step, against the car:
    // at the mission speed, and for a run that has picked up a boost (100
    // faster from the pick-up on) between that speed and 100 more, the car
    // being somewhere in between.
    std::vector<StepInfo> info(steps), boostedInfo(steps);
    fillSteps(info, car, things, v, v);
    fillSteps(boostedInfo, car, things, v, car.boosting ? v : v + boostSpeed);

    // Few of the states are reachable in a step: only those are kept and visited.
    std::vector<double> value(stateCount, minusInfinity), next(stateCount, minusInfinity);
    std::vector<signed char> firstAction(stateCount, 0), nextFirst(stateCount, 0);
    std::vector<int> live, nextLive;
    live.reserve(64);
    nextLive.reserve(64);
    std::array<double, 3> bestByAction{minusInfinity, minusInfinity, minusInfinity};
    std::array<int, 3> reached{-1, -1, -1};
    std::array<double, 3> reachedValue{minusInfinity, minusInfinity, minusInfinity};

    State start;
    start.lane = car.lane;
    start.from = car.fromLane;
    start.cd = car.lane == car.fromLane ? 0 : std::clamp(changeSteps - car.changeSteps, 0, changeSteps);
    if (start.cd == 0) start.from = start.lane;
    start.air = car.airTime < 0 ? -1 : std::min(int(std::lround(car.airTime / step)), airSteps);
    if (start.air >= airSteps) start.air = -1;

    for (int k = 0; k < steps; ++k) {
        for (int i : nextLive) next[size_t(i)] = minusInfinity;
        nextLive.clear();
        bool any = false;
        const auto expand = [&](const State& prev, double base, int first) {
            const StepInfo& s = (prev.boosted ? boostedInfo : info)[size_t(k)];
            // Carried over into this step.
            State now = prev;
            if (k > 0) {
                now.cd = std::max(0, prev.cd - 1);
                now.air = prev.air < 0 ? -1 : prev.air + 1;
                if (now.air >= airSteps) now.air = -1;
            }
            if (now.cd == 0) now.from = now.lane;
            for (int a = -1; a <= 1; ++a) {
                State st = now;
                double gain = 0;
                if (a != 0) {
                    if (k < holdSteps) continue;
                    const int dest = now.lane + a;
                    if (now.cd != 0 || !steerable(now.air) || dest < 0 || dest >= Lanes::count || s.blocked[size_t(dest)]) continue;
                    st.from = now.lane;
                    st.lane = dest;
                    st.cd = changeSteps;
                    gain -= 3; // a swipe less is a swipe less
                }
                const int f = k == decideAt ? a : first;
                // Which lanes the car touches in this step.
                std::array<bool, Lanes::count> in{};
                if (st.cd >= changeSteps - 1) in[size_t(st.from)] = true;
                else if (st.cd > 0) in[size_t(st.from)] = in[size_t(st.lane)] = true;
                else in[size_t(st.lane)] = true;
                const bool alone = std::count(in.begin(), in.end(), true) == 1;
                bool dead = false;
                for (int l = 0; l < Lanes::count && !dead; ++l) {
                    if (!in[size_t(l)]) continue;
                    const size_t L = size_t(l);
                    if (s.obstacle[L] && !clearOfBlocks(st.air)) dead = true;
                    if (s.traffic[L] && !clearOfTraffic(st.air)) {
                        const bool rear = s.trafficFirst[L] && alone;
                        // Ramming is the point of theme 3: worth more to the plan than its 200.
                        if (car.theme == 3) gain += rear ? 450 : 50;
                        else if (car.theme == 2) {
                            if (rear && car.backHits >= 2) dead = true;
                            gain += rear ? -2500 : -300;
                        } else
                            gain += rear ? -600 : -300;
                    }
                    if (s.boostFirst[L] && alone && low(st.air)) {
                        // Boosts add up: past a speed where the lanes come too fast to
                        // weave through, a player lets the next ones go.
                        gain += v < maxBoostedSpeed ? 200 : -50;
                        st.boosted = true;
                    }
                    if (s.rampFirst[L]) {
                        if (alone && low(st.air)) {
                            gain += 400;
                            st.air = 0; // take-off
                        } else if (!alone || mayTouchRamps(st.air)) {
                            gain -= 150; // a jump the plan cannot time
                        }
                    }
                }
                if (dead) continue;
                if (st.lane == Lanes::middle && st.cd == 0) gain += 0.02; // the middle lane keeps both ways open
                if (st.cd == 0) st.from = st.lane;
                const double total = base + gain;
                const int i = stateIndex(st);
                if (next[size_t(i)] == minusInfinity) nextLive.push_back(i);
                if (total > next[size_t(i)]) {
                    next[size_t(i)] = total;
                    nextFirst[size_t(i)] = static_cast<signed char>(f);
                }
                any = true;
                const size_t fa = size_t(f + 1);
                if (k > reached[fa] || (k == reached[fa] && total > reachedValue[fa])) {
                    reached[fa] = k;
                    reachedValue[fa] = total;
                }
            }
        };
        if (k == 0) {
            expand(start, 0.0, 0);
        } else {
            for (int i : live) {
                State st;
                int r = i;
                st.boosted = r % 2;
                r /= 2;
                st.air = r % (airSteps + 1) - 1;
                r /= airSteps + 1;
                st.cd = r % (changeSteps + 1);
                r /= changeSteps + 1;
                st.from = r % Lanes::count;
                st.lane = r / Lanes::count;
                expand(st, value[size_t(i)], firstAction[size_t(i)]);
            }
        }
        value.swap(next);
        firstAction.swap(nextFirst);
        live.swap(nextLive);
        if (!any) break;
    }
    for (int i : live)
        if (value[size_t(i)] != minusInfinity) {
            const size_t a = size_t(firstAction[size_t(i)] + 1);
            bestByAction[a] = std::max(bestByAction[a], value[size_t(i)]);
        }

    LanePlan plan;
    plan.values = bestByAction;
    // Keeping the lane wins ties; then the better of the two swipes.
    int best = 0;
    for (int a : {-1, 1})
        if (bestByAction[size_t(a + 1)] > bestByAction[size_t(best + 1)] + 1e-9) best = a;
    if (bestByAction[size_t(best + 1)] == minusInfinity) {
        // No way through: go with whatever lasts longest.
        plan.safe = false;
        for (int a : {-1, 1})
            if (reached[size_t(a + 1)] > reached[size_t(best + 1)] ||
                (reached[size_t(a + 1)] == reached[size_t(best + 1)] &&
                 reachedValue[size_t(a + 1)] > reachedValue[size_t(best + 1)]))
                best = a;
    }
    plan.action = best;
    return plan;
}
