#pragma once
// The endless road's table and the choice of what comes next on it.
//
// A theme's table is a list of hand-made chunks: short stretches of track
// objects (the mission templates: ramps, boosts, blocks, traffic, buses,
// boards) with their length, the distance from which each may appear (and
// after which an easy one retires), and a weight. ChunkPicker draws the next
// chunk among those that may appear where it will start, mirrors half of
// them (the road is symmetric, so a chunk's mirror image is as fair), and
// says how much empty road comes before it: less with distance (denser), but
// never less than the car needs, at the speed it has there, to cross from
// one outer lane to the other after whatever the last chunk left moving.
//
// Its numbers come from a PCG32 of its own seeded with the road's seed, not
// from the world's source and not from std:: distributions (whose results
// differ between standard libraries), so a seed gives the same road on every
// platform whatever else draws random numbers during the run.
#include "driving/LevelDesigner.h"
#include "platform/core/Engine.h"

#include <cstdint>
#include <string>
#include <vector>

// One track object of a chunk.
struct ChunkItem {
    lw::TemplateRef kind; // a mission template: driving/Ramp, driving/Obstacle, ...
    int lane = 0;         // -1 left, 0 middle, +1 right
    float z = 0.0f;       // from the chunk's start (0 to its length; a lead-in's from the start, police behind it)
    float speed = 0.0f;   // traffic and buses: their own speed (0 stands still)

    static void declare(lw::StructBuilder<ChunkItem>& s);
};

struct EndlessChunk {
    std::string name;
    float length = 0.0f;  // the chunk's own stretch of road; its items lie inside it
    float from = 0.0f;    // the distance along the road from which it may appear
    float until = 0.0f;   // ... and after which it no longer does (0: never retires)
    float weight = 1.0f;  // relative chance among the chunks that may appear
    std::vector<ChunkItem> items;

    static void declare(lw::StructBuilder<EndlessChunk>& s);
};

struct EndlessTheme {
    std::string name;
    std::vector<cityType> roads;      // the segment kinds the road cycles through
    float speedStart = 150.0f;        // cruise speed at the start
    float speedPerKm = 4.0f;          // cruise speed gained per 1000 of distance
    float speedMax = 260.0f;
    float gapStart = 400.0f;          // empty road between chunks at the start
    float gapEnd = 120.0f;            // ... once the road is at its densest
    float denseAfter = 30000.0f;      // distance at which the gap reaches gapEnd
    float firstChunk = 1400.0f;       // where the first chunk begins (after the start gate)
    std::vector<ChunkItem> leadIn;    // laid once at the start (z from the start): the gate, the police
    std::vector<EndlessChunk> chunks;

    static void declare(lw::StructBuilder<EndlessTheme>& s);
};

// A small PCG32 (O'Neill's XSH-RR): the same numbers everywhere.
class Pcg32 {
public:
    explicit Pcg32(uint64_t seed = 0, uint64_t stream = 54) { reseed(seed, stream); }
    void reseed(uint64_t seed, uint64_t stream = 54);
    uint32_t next();
    // Uniform in [0, bound); 0 for bound 0. Bias-free (rejection).
    uint32_t below(uint32_t bound);

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 1;
};

class ChunkPicker {
public:
    // The seconds of empty road the car needs at a joint: from one outer
    // lane to the other (two lane changes of about 0.2 s, 0.5 s to settle,
    // and the swipe's own time), with a margin.
    static constexpr float jointSeconds = 0.9f;
    // The most items one chunk may hold: the road lays what reaches a few
    // kilometres ahead at once, so a runaway chunk would stall the frame.
    static constexpr size_t maxItems = 64;
    // What a boost pad adds to the car's speed.
    static constexpr float boostSpeed = 100.0f;

    struct Pick {
        const EndlessChunk* chunk = nullptr;
        size_t index = 0;
        bool mirrored = false;
        float startsAt = 0.0f; // distance along the road where the chunk begins
        // Chunks are written for the cruise speed at the start; a faster car
        // gets them drawn out by its speed over that one (item z times
        // stretch), so every chunk keeps the timing it was made with: the
        // lane changes it asks for and the jumps over its blocks (a jump
        // lasts a second, so its length grows with the speed too).
        float stretch = 1.0f;
    };

    ChunkPicker() = default;
    ChunkPicker(const EndlessTheme& theme, uint64_t seed);

    // The chunk that follows the last one picked (or the first one, at the
    // theme's firstChunk). Null chunk only when none may appear there, which
    // check() rules out for a table that passed it.
    Pick next();

    float speedAt(float distance) const;
    // The empty road before a chunk that starts after `distance`.
    float gapAt(float distance) const;
    // How far beyond its start a chunk keeps the car busy: its length, a
    // moving car's drift if that is longer (traffic wakes at 350 and drives
    // on while the car closes in), or the longest flight from its ramps (in
    // the air the car can neither change lanes nor take the next ramp).
    float reach(const EndlessChunk& chunk, float distance) const;
    // The distance from which nothing about the road changes any more: the
    // speed at its most, the gaps at their least, every chunk's from and
    // until passed. From there on the road holds as much at a time as it ever will.
    float settledAt() const;
    // The stretch of a chunk that starts at `distance` (>= 1).
    float stretchAt(float distance) const;

    // Empty when the theme can be driven: roads, speeds and gaps that make
    // sense, a chunk for every distance, items inside their chunk. Otherwise
    // one message naming the theme, the chunk and the field.
    static std::string check(const EndlessTheme& theme, size_t themeIndex);

private:
    const EndlessTheme* theme_ = nullptr;
    Pcg32 rng_;
    float end_ = 0.0f;  // distance where the last chunk's reach ends
    bool first_ = true;
    size_t last_ = size_t(-1);
    std::vector<size_t> eligible_;
};
