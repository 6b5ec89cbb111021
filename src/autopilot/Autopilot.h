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
//
// A tutorial prompt is answered with the swipe it asks for, `promptDelay`
// seconds (real time) after it opens, as a first-time player who reads the
// hand would; nothing else is swiped while a prompt is open.
//
// As a novice (`novice.on`) it plays like someone new to the game: it notices
// that a lane change is due only a moment before the last one that works, its
// finger follows a reaction time later, and now and then the swipe is too short
// for the swipe reader or goes the wrong way. Every draw comes from `seed`, so
// a novice run is as repeatable as any other.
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
    struct Novice {
        bool on = false;
        double reactionMin = 0.25, reactionMax = 0.5; // s from deciding to the finger moving
        double missChance = 0.08;              // the swipe is too short to count
        double wrongChance = 0.05;             // the swipe goes the other way
    };
    struct Settings {
        double extraSwipes = 0.0; // unneeded swipes per second, on average
        std::uint32_t seed = 1;
        double promptDelay = 0.8; // s of real time from a tutorial prompt to its swipe
        Novice novice;
        bool drives = true;       // false: never touches the screen
    };

    Autopilot() : Autopilot(Settings{}) {}
    explicit Autopilot(const Settings& settings);

    // The frame's input step: may start or continue a swipe on `input`.
    void drive(lw::World& world, lw::InputBuilder& input, std::uint64_t frame);

    int swipes() const { return swipes_; }
    int extraSwipes() const { return extras_; }
    int promptsAnswered() const { return prompts_; }
    int missedSwipes() const { return missed_; }  // novice: too short to count
    int wrongSwipes() const { return wrong_; }    // novice: the other way

    // What the planner sees now (tests and tools).
    static bool readCar(CarView& car, float airTime);
    static std::vector<RoadThing> readRoad(const lw::World& world, float fromZ, float toZ);

private:
    void startSwipe(lw::InputBuilder& input, glm::vec2 direction, float length = 0.25f);
    bool answerPrompt(lw::InputBuilder& input, double now);
    void noviceDecides(const std::vector<RoadThing>& road,
                       const CarView& car, double now);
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
    // An open tutorial prompt: when it was first seen (real time), -1 when none.
    double promptSeen_ = -1.0;
    int prompts_ = 0;
    // The novice's swipe that its finger has not made yet: direction and when (real time).
    int pendingAction_ = 0;
    double pendingAt_ = 0.0;
    int late_ = -1; // the novice's reaction to its next swipe, in planner steps; -1: not drawn yet
    int missed_ = 0, wrong_ = 0;
};
