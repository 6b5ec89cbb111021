#pragma once
// The endless road: instead of a mission's fixed layout, the road is laid
// ahead of the car, chunk after chunk, from a table of hand-made chunks (the
// scene data of this component, content/templates/levels/endless/Endless.json)
// picked by a seeded generator (ChunkPicker). What the car has left behind is
// taken back and laid again ahead: road segments are moved forward whole, and
// track objects come from one pool per template, their state reset, so the
// number of live objects and what is drawn stay flat however far the car goes.
//
// It sits on the driving scene's object "Levels/Endless", inactive for the
// missions. The level builder activates it and calls begin() at its first
// frame instead of laying a mission. Every frame it then:
//   - lays chunks until `layAhead` beyond the car and road segments until the
//     car's segment has `segmentsAhead` after it;
//   - takes back every track object more than `recycleBehind` behind the car
//     and every segment the car has left by more than one segment length;
//   - raises the car's cruise speed (the moving root's MoveObject::speed) to
//     speedAt(distance()) while the run is going (the mission manager's status
//     "started"): the road applies its own speed growth, the run does not;
//   - moves the whole world back by a whole number of segments once the car is
//     farther than `rebaseAfter` from the origin, so floats keep centimetres
//     after any distance. World z on this road is therefore not a distance:
//     anything that records a position along the road (a ghost) uses
//     distance() and worldZ(), which survive the shift.
#include "driving/ChunkPicker.h"
#include "driving/LevelDesigner.h"
#include "platform/core/Engine.h"

#include <cstdint>
#include <string>
#include <vector>

class EndlessRoad : public lw::Component {
public:
    static inline EndlessRoad* _road = nullptr; // the active endless road (set while enabled)

    std::vector<EndlessTheme> _themes;   // entry t - 1: theme t (chunks, speeds, road kinds)
    std::vector<lw::TemplateRef> _roads; // entry k: the segment template of cityType k
    lw::ObjectRef _startPos;             // the car's moving root starts here (heading kept)
    float layAhead = 2600.0f;            // chunks are laid this far beyond the car
    float recycleBehind = 160.0f;        // a track object this far behind the car is taken back
    int segmentsAhead = 2;               // whole segments kept beyond the car's own
    float rebaseAfter = 60000.0f;        // world shift once the car is this far from the origin

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

    // Starts the road of theme 1..3 from `seed`: places the car at the start,
    // lays the lead-in and the first chunks. False (logged, nothing laid) for a
    // theme the table does not have or a table that cannot be driven.
    bool begin(int theme, uint64_t seed);

    bool running() const { return theme_ != 0; }
    int theme() const { return theme_; }
    uint64_t seed() const { return seed_; }
    // Distance driven along the road since the start (game units), never
    // touched by the world shift.
    float distance() const;
    // See ChunkPicker::settledAt.
    float settledAt() const { return picker_.settledAt(); }
    // The cruise speed the road gives the car `distance` along it.
    float speedAt(float distance) const;
    // Where a point `distance` along the road lies in world z right now.
    float worldZ(float distance) const;
    // The total world shift so far (a multiple of the segment length, >= 0).
    double shifted() const { return shifted_; }

    // Read-outs for the level check and tests.
    size_t liveTrackObjects() const;
    size_t pooledTrackObjects() const; // idle in the pools (track objects and segments)
    size_t keptTrackObjects() const { return fixed_.size(); }
    size_t segmentCount() const { return segments_.size(); }
    size_t chunksLaid() const { return chunksLaid_; }
    struct LaidChunk {
        std::string name;
        float startsAt = 0.0f; // distance along the road
        bool mirrored = false;
    };
    // The last chunks laid, oldest first (the car's own is among them).
    const std::vector<LaidChunk>& recentChunks() const { return recent_; }
    // The chunk of those that covers `distance`; null on the empty road between chunks.
    const LaidChunk* chunkAt(float distance) const;

    // Lays and takes back around a car at world z `carZ` without the frame
    // loop (tests; the frame step calls it with the car's position).
    void advance(float carZ);

    static void declare(lw::TypeBuilder<EndlessRoad>& t);

private:
    struct Live {
        lw::ObjectRef object;
        size_t pool = 0; // index into pools_
    };
    struct Pool {
        const lw::Template* source = nullptr;
        std::vector<lw::ObjectRef> idle;
    };

    void layItems(const std::vector<ChunkItem>& items, bool mirrored, float stretch, float fromZ,
                  std::vector<Live>& into);
    void laySegment();
    lw::Object* take(const lw::Template* source);
    // The object goes back to its pool, unless it is on its way out (a
    // picked-up boost, a knocked-away board): then the pool forgets it.
    void giveBack(const Live& live);
    void reset(lw::Object& o, const ChunkItem& item, const glm::vec3& at);
    size_t poolOf(const lw::Template* source);
    void recycleSegments(float carZ);
    void shiftWorld(float by);
    // The car's moving root, or null (tests drive advance() by hand).
    lw::Object* carRoot() const;
    void applySpeed();
    void sweepSpentEffects(lw::Object& carRoot);
    void fail(const std::string& why);

    int theme_ = 0;
    uint64_t seed_ = 0;
    ChunkPicker picker_;
    float startZ_ = 0.0f;     // world z of the start when the road began, before any shift
    double shifted_ = 0.0;    // how far the world has been moved back
    float lastCarZ_ = 0.0f;   // the car's world z at the last advance()
    ChunkPicker::Pick next_;  // the chunk to lay next
    size_t chunksLaid_ = 0;
    std::vector<LaidChunk> recent_; // the last chunks laid, for messages
    std::vector<Live> segments_;          // oldest first
    float firstSegmentZ_ = 0.0f;          // world z where segments_[0] begins
    std::vector<Pool> pools_;
    std::vector<Live> live_;  // chunk objects, taken back once behind the car
    int effectsLayer_ = -2; // the "Effects" layer's number; -2 until looked up
    std::vector<Live> fixed_; // the lead-in (the start gate, the police): kept for the whole run
};
