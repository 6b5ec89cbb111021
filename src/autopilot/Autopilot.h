#pragma once
// Plays the driving scene like a player: each frame it looks at the car and at
// the current level's track objects (blocks, buses, traffic, ramps, boosts;
// the police only follow and are left alone), asks the lane planner what to do
// and, when a lane change is due, swipes across the screen through the input
// builder, exactly as a finger on a phone would. The swipe reader and the car
// then react as they do to any player.
//
// With `extraSwipes` > 0 it also swipes now and then without need: down swipes
// (which the game ignores), up swipes away from ramps, and lane changes that
// the planner finds no worse than keeping the lane.
#include "autopilot/LanePlanner.h"

#include <cstdint>
#include <random>
#include <vector>

#include <glm/glm.hpp>

namespace lw {
class InputBuilder;
class Object;
class World;
} // namespace lw

class Autopilot {
public:
    struct Settings {
        double extraSwipes = 0.0; // unneeded swipes per second, on average
        std::uint32_t seed = 1;
    };

    Autopilot() : Autopilot(Settings{}) {}
    explicit Autopilot(const Settings& settings);

    // The frame's input step: may start or continue a swipe on `input`.
    void drive(lw::World& world, lw::InputBuilder& input, std::uint64_t frame);

    int swipes() const { return swipes_; }
    int extraSwipes() const { return extras_; }

    // What the planner sees now (tests and tools).
    static bool readCar(CarView& car, float airTime);
    static std::vector<RoadThing> readRoad(const lw::World& world, float fromZ, float toZ);

private:
    void startSwipe(lw::InputBuilder& input, glm::vec2 direction);
    void continueSwipe(lw::InputBuilder& input);
    bool maybeExtra(lw::InputBuilder& input, const LanePlan& plan, const std::vector<RoadThing>& road, const CarView& car);

    Settings settings_;
    std::mt19937 random_;
    // The swipe in progress: frames since the finger landed, -1 when none.
    int swipeFrame_ = -1;
    glm::vec2 swipeFrom_{0.0f}, swipeTravel_{0.0f};
    bool wasAirborne_ = false;
    double takeOffTime_ = 0.0;
    double changeTime_ = -1.0;
    int lastLane_ = 1;
    int swipes_ = 0;
    int extras_ = 0;
};
