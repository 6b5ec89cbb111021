#pragma once
// One mission of the driving scene played from start to results by the
// autopilot, headless, in a world of its own with an empty preference store,
// from the progress record's process-start state: the same mission with the
// same settings always plays the same way, and its recorded input replays it
// in the runner (`laneway --headless --input FILE --hash`).
#include "autopilot/Autopilot.h"

#include "platform/core/StaticFields.h"

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lw {
class Content;
}

struct MissionRunSettings {
    std::uint32_t seed = 1;
    double dt = 1.0 / 60.0;
    Autopilot::Settings pilot;
    bool record = false;         // keep the run's input as a replayable timeline
    double timeLimit = 300.0;    // seconds of game time without an outcome: given up
    bool firstDrive = false;     // the first drive ever: the tutorial has not been shown
    bool hash = true;            // end with the state hash (most of a short run's cost)
    // The process-wide fields as they were at process start (StaticFields::dump()).
    const nlohmann::json* startStatics = nullptr;
};

struct MissionResult {
    int theme = 0, mission = 0;
    std::string name;            // the level description's label
    std::string outcome;         // "won", "lost", "no outcome", "not built"
    bool won = false;
    int stars = 0;               // as the results page awarded them
    int score = 0;               // the results page's total
    int bonuses = 0;             // jump and boost bonuses (theme 3: with the rammed cars)
    int jumps = 0, rearHits = 0, sideHits = 0;
    int goal = 0;                // the level's objective (jumps in theme 1, rammed cars in theme 3; 0: none)
    int reached = 0;             // how far the run got toward it
    double seconds = 0;          // game time from the scene's start to the outcome
    float lostAt = 0;            // where along the road the car was when the mission was lost
    std::uint64_t frames = 0;    // frames played in all (the results page included)
    int swipes = 0, extraSwipes = 0;
    int prompts = 0;             // tutorial prompts answered
    int missedSwipes = 0, wrongSwipes = 0; // a novice's slips
    std::string hash;            // the state hash at the end
    std::vector<std::string> errors; // error lines logged during the run
    nlohmann::json recording;    // with settings.record: the input timeline
};

MissionResult playMission(const lw::Content& content, int theme, int mission, const MissionRunSettings& settings);

// The assignments that choose a mission in the driving scene (for --set and recordings).
std::vector<std::string> missionAssignments(int theme, int mission, bool firstDrive = false);
