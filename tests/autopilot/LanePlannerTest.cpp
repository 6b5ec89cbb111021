// The autopilot's look-ahead on hand-made roads: it must never drive into a
// block it can avoid, must take what scores, and must respect the timing the
// car has (a lane change takes a moment, a ramp lifts the car over a block).
#include "autopilot/LanePlanner.h"

#include <gtest/gtest.h>

namespace {

RoadThing thing(ThingKind kind, int lane, float z, float halfLength) {
    RoadThing t;
    t.kind = kind;
    t.lane = lane;
    t.refZ = z;
    t.zMin = z - halfLength;
    t.zMax = z + halfLength;
    return t;
}
RoadThing block(int lane, float z) { return thing(ThingKind::Obstacle, lane, z, 0.8f); }
RoadThing ramp(int lane, float z) { return thing(ThingKind::Ramp, lane, z - 2.5f, 2.5f); }
RoadThing boost(int lane, float z) { return thing(ThingKind::Boost, lane, z, 3.0f); }
RoadThing traffic(int lane, float z, float speed) {
    RoadThing t = thing(ThingKind::Traffic, lane, z, 2.6f);
    t.speed = speed;
    t.awake = true;
    return t;
}

CarView carIn(int lane, int theme = 1) {
    CarView c;
    c.lane = c.fromLane = lane;
    c.theme = theme;
    return c;
}

TEST(LanePlanner, ChoosesTheSwipeThatTheRoadAheadCalls) {
    struct Case {
        const char* what;
        CarView car;
        std::vector<RoadThing> road;
        int action;
        bool safe;
    };
    const Case cases[] = {
        {"open road: keep the lane", carIn(1), {}, 0, true},
        {"a block ahead in the left lane: one swipe away, now", carIn(0), {block(0, 45)}, 1, true},
        {"blocks in the middle and right lanes: to the left", carIn(1), {block(1, 45), block(2, 45)}, -1, true},
        {"a block far ahead: nothing to do yet", carIn(1), {block(1, 330)}, 0, true},
        {"a ramp in the next lane: go for it", carIn(1), {ramp(2, 41)}, 1, true},
        {"a ramp before a block in the same lane: stay, the jump clears it", carIn(1), {ramp(1, 60), block(1, 160)}, 0, true},
        {"a boost in the next lane", carIn(0), {boost(1, 45)}, 1, true},
        {"a wall of blocks 3 units ahead: no way through", carIn(1), {block(0, 3), block(1, 3), block(2, 3)}, 0, false},
        {"theme 2: slow traffic ahead is passed, on the free side", carIn(1, 2), {traffic(1, 30, 60), block(2, 60)}, -1, true},
        {"theme 3: slow traffic in the next lane is rammed", carIn(0, 3), {traffic(1, 30, 60)}, 1, true},
    };
    const LanePlanner planner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LanePlan plan = planner.plan(c.car, c.road);
        EXPECT_EQ(plan.safe, c.safe);
        if (c.safe) {
            EXPECT_EQ(plan.action, c.action);
        }
    }
}

TEST(LanePlanner, ASwipeIsRefusedWhileSomethingIsBesideTheCar) {
    // A block right beside the car on the right and one just ahead in the
    // middle: swiping right now would be refused, so the way out is to the left.
    CarView car = carIn(1);
    const LanePlan plan = LanePlanner().plan(car, {block(2, 0), block(1, 45), block(0, 200)});
    EXPECT_EQ(plan.action, -1);
    EXPECT_EQ(plan.values[2], -std::numeric_limits<double>::infinity());
}

TEST(LanePlanner, ABlockTooCloseForALaneChangeIsJumpedOnlyFromARamp) {
    // 20 units ahead at 150 a second leaves no time to leave the lane...
    EXPECT_FALSE(LanePlanner().plan(carIn(1), {block(1, 20)}).safe);
    // ...but a car in the air clears it.
    CarView flying = carIn(1);
    flying.airTime = 0.3f;
    EXPECT_TRUE(LanePlanner().plan(flying, {block(1, 20)}).safe);
}

TEST(LanePlanner, AFingerThatFollowsLateIsToldTheSwipeToMakeThen) {
    // A block 100 ahead, two thirds of a second at 150 a second: the autopilot
    // may still wait; a swipe made 0.4 s from now is the last that avoids it;
    // one 0.6 s from now comes too late whatever it is.
    const std::vector<RoadThing> road{block(1, 100)};
    const LanePlanner planner;
    EXPECT_EQ(planner.plan(carIn(1), road).action, 0);
    const LanePlan soon = planner.plan(carIn(1), road, 0, 8);
    EXPECT_TRUE(soon.safe);
    EXPECT_NE(soon.action, 0);
    EXPECT_EQ(soon.values[1], -std::numeric_limits<double>::infinity()) << "holding on then is fatal";
    EXPECT_FALSE(planner.plan(carIn(1), road, 0, 12).safe);
}

TEST(LanePlanner, TrafficStopsForWhatLiesAheadInItsLane) {
    std::vector<RoadThing> road{traffic(1, 100, 70), block(1, 160), ramp(0, 300)};
    LanePlanner::settleTraffic(road);
    EXPECT_FLOAT_EQ(road[0].stopZ, 160 - 0.8f - LanePlanner::lookAhead);
    EXPECT_EQ(road[2].stopZ, std::numeric_limits<float>::infinity()) << "only traffic waits";
}

} // namespace
