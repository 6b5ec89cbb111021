#pragma once
// The autopilot's look-ahead: given the car and what lies on the road ahead,
// which lane swipe (if any) to make now. It plays the next 2.5 s forward in
// steps of three frames for every sequence of lane changes a finger could make,
// with the car's own timing: a lane change takes about 0.2 s to leave one lane
// and settle in the next, a ramp holds the car up for 1 s, a swipe is refused
// while something lies beside the car. Obstacles are fatal unless the car is
// high enough; ramps, boosts and (in theme 3) rammed traffic score; in theme 2
// rear hits count toward the three that end the run.
//
// The road is taken as straight along +z with the lanes of art/Lanes.h.
#include "art/Lanes.h"

#include <array>
#include <limits>
#include <vector>

enum class ThingKind { Obstacle, Ramp, Boost, Traffic };

// One thing on the road, in world units, as it is now.
struct RoadThing {
    ThingKind kind = ThingKind::Obstacle;
    int lane = Lanes::middle; // 0 left .. Lanes::count - 1 right
    float zMin = 0, zMax = 0;
    float refZ = 0;         // a moving thing's own position (what its wake distance and look-ahead start from)
    float speed = 0;        // moving things: units per second once awake
    bool awake = false;     // already moving (or about to)
    float stopZ = std::numeric_limits<float>::infinity(); // a traffic car's position stops here
};

struct CarView {
    float z = 0;            // the car's position along the road
    int lane = Lanes::middle;     // the lane it is steering to
    int fromLane = Lanes::middle; // the lane it is leaving (= lane when settled)
    int changeSteps = 0;    // steps since the current lane change began (large: settled)
    float speed = 150;
    float airTime = -1;     // seconds since the last take-off while it still counts as a flight; < 0 on the road
    int theme = 1;
    int backHits = 0;       // rear hits so far (theme 2 fails at the third)
    bool boosting = false;  // a boost is running: another pick-up adds no speed
};

struct LanePlan {
    int action = 0;                  // -1 swipe left, 0 keep the lane, +1 swipe right
    std::array<double, 3> values{};  // best value after each action (left, keep, right); -inf: impossible
    bool safe = true;                // the chosen action survives the whole look-ahead
};

class LanePlanner {
public:
    static constexpr double step = 0.05;      // seconds: three frames at 60 a second
    static constexpr int steps = 50;          // 2.5 s ahead
    static constexpr float carHalfLength = 2.3f;
    static constexpr double hold = 1.0;       // a jump's height is held this long
    static constexpr float wakeDistance = 350.0f;
    static constexpr float lookAhead = 5.0f;  // a traffic car stops for anything this close ahead of it

    static int laneOf(float x);
    // Gives each traffic car the place where whatever lies ahead in its lane will stop it.
    static void settleTraffic(std::vector<RoadThing>& things);

    // `holdSteps`: no lane change in the first steps (the finger is busy).
    // `decideAt`: the plan's action is the one to make that many steps from now
    // (no lane change before it), for a player whose finger follows late.
    LanePlan plan(const CarView& car, const std::vector<RoadThing>& things, int holdSteps = 0, int decideAt = 0) const;
};
