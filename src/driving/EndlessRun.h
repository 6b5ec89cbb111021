#pragma once
// The run around an endless road (the theme's endless road or the daily
// road): its distance, score and best while it goes, and its end. It sits on
// the driving scene's manager object after the mission manager and does
// nothing on a mission drive.
//
// The run ends by the theme's own rules, through the mission manager's fail
// path (an obstacle; in the getaway theme the third hit from behind); there
// is no finish line and no win. Its score is the distance driven, one point
// per `unitsPerPoint` game units, plus the bonuses the missions count (jumps,
// boosts, rammed cars); the money paid is the bonus part, as a failed mission
// pays its bonuses. Finish() stores the best and pays in one group of writes.
#include "platform/core/Engine.h"

class EndlessRun : public lw::Component {
public:
    static inline EndlessRun* _run = nullptr; // the active run (set while enabled)
    static constexpr float unitsPerPoint = 10.0f;

    // Read-outs (kept up to date every frame of the run).
    float distance = 0.0f; // game units driven along the road
    int bonus = 0;         // the missions' bonuses earned so far
    int score = 0;
    int best = 0;          // the stored best of this road when the run began
    // Set by Finish().
    bool finished = false;
    bool newBest = false;
    int moneyEarned = 0;

    void onEnable() override;
    void onDisable() override;
    void onFirstFrame() override;
    void onFrame() override;

    // Ends the run once: the final figures, the road's best stored when it is
    // beaten and the bonuses paid into the money, as one player action. A
    // second call changes nothing.
    void Finish();

    // Whether the next drive is a run of this kind (not a mission).
    static bool onEndlessRoad();
    // The score of a run: whole points of distance plus the bonuses, held at
    // the 32-bit limit, never negative.
    static int Score(float distance, int bonus);
    // The stored best of the road selected now (0 when none).
    static int StoredBest();

    static void declare(lw::TypeBuilder<EndlessRun>& t);

private:
    void update();
};
