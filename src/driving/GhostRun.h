#pragma once
// The ghost side of one drive: it records the player's car at a fixed rate of
// game time from the drive's first frame, puts the ghost of the run to race on
// the road (the stored best of this mission or day, or a friend's run that a
// challenge link brought), and stores the recording when a run ends as a new
// best.
//
// The mission manager calls begin() on its first frame and frame() in its late
// step (the car's pose of the frame is final then, and a paused game adds no
// time, so no samples); the ghost car reads time() in its own late step, which
// comes after, so both sides of the race run on one clock.
//
// With no ghost to race nothing is made: the world is the same as without the
// ghost feature, so recorded replays keep their state.
#include "progress/ChallengeLink.h"
#include "progress/GhostStore.h"
#include "progress/GhostTrack.h"

#include <string>
#include <string_view>

namespace lw {
class Object;
class Transform;
class World;
} // namespace lw

class GhostRun {
public:
    // Starts recording; shows the ghost of `key` unless the setting hides
    // ghosts. On the daily road a challenge for its day (one the game was
    // opened with, or the one this road was last driven against) comes first,
    // with its score to beat; any other road ends the challenge. carBody: the chosen car's body, whose
    // look the ghost takes. Empty key: a drive that keeps no ghost.
    static void begin(lw::World& world, const lw::Object* carBody, const std::string& key);
    static void frame(const lw::Transform& car, float dt);

    // A run ended with `score`. Its recording is stored under `key` when no
    // ghost is stored there yet or the stored one has a lower score (for the
    // daily key: or is of another day). True when it was stored. The caller
    // holds the PrefGroup of the run's other writes, if any.
    static bool runEnded(std::string_view key, int score, int day = -1);

    // The key of the ghost this drive races and keeps, from the selection.
    static std::string keyForSelection();

    static double time();
    // Added to a track's z to place it in the world now (the endless road's
    // world shift; 0 elsewhere).
    static double zOffset();
    static const GhostTrack& recorded();
    // The ghost car of this drive (null when none was made).
    static lw::Object* ghostObject();
    // The score to beat the drive's challenge shows (0 when there is none).
    static int scoreToBeat();
};
