// The endless road's choice of chunks: the same road for a seed on every
// platform, denser and faster with distance, each chunk only where it may
// appear, room to change lanes at every joint, and a table that cannot be
// driven refused with a message naming the field.
#include "driving/ChunkPicker.h"

#include "platform/core/SceneDesc.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Stand-ins for the mission templates: the picker only needs them present.
const lw::Template block{}, ramp{}, traffic{};

ChunkItem item(const lw::Template& kind, int lane, float z, float speed = 0.0f) {
    ChunkItem i;
    i.kind = lw::TemplateRef(&kind);
    i.lane = lane;
    i.z = z;
    i.speed = speed;
    return i;
}

EndlessChunk chunk(std::string name, float length, std::vector<ChunkItem> items, float from = 0, float until = 0,
                   float weight = 1) {
    EndlessChunk c;
    c.name = std::move(name);
    c.length = length;
    c.items = std::move(items);
    c.from = from;
    c.until = until;
    c.weight = weight;
    return c;
}

EndlessTheme theme() {
    EndlessTheme t;
    t.name = "Test";
    t.roads = {cityType::city1};
    t.speedStart = 150, t.speedPerKm = 6, t.speedMax = 240;
    t.gapStart = 400, t.gapEnd = 100, t.denseAfter = 10000;
    t.firstChunk = 1400;
    t.chunks = {chunk("easy", 120, {item(ramp, 0, 10), item(block, 0, 110)}, 0, 5000, 3),
                chunk("pair", 200, {item(block, -1, 0), item(block, 1, 0)}),
                chunk("slow-car", 100, {item(traffic, 0, 50, 60)}),
                chunk("late", 300, {item(block, 0, 0), item(block, 1, 300)}, 4000)};
    return t;
}

std::vector<ChunkPicker::Pick> picks(const EndlessTheme& t, uint64_t seed, int n) {
    ChunkPicker picker(t, seed);
    std::vector<ChunkPicker::Pick> out;
    for (int i = 0; i < n; ++i) out.push_back(picker.next());
    return out;
}

TEST(Pcg32, GivesTheReferenceSequence) {
    // The generator's published first outputs for seed 42, stream 54: the
    // same road on every platform and standard library.
    Pcg32 rng(42u, 54u);
    const uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (uint32_t e : expected) EXPECT_EQ(rng.next(), e);
    // below() stays in range, also for bounds that do not divide 2^32.
    for (uint32_t bound : {1u, 3u, 7u, 1000u})
        for (int i = 0; i < 200; ++i) EXPECT_LT(rng.below(bound), bound);
}

TEST(ChunkPicker, ASeedGivesOneRoadAndAnotherSeedAnother) {
    const EndlessTheme t = theme();
    const auto a = picks(t, 7, 300), b = picks(t, 7, 300), c = picks(t, 8, 300);
    size_t differ = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].index, b[i].index);
        ASSERT_EQ(a[i].mirrored, b[i].mirrored);
        ASSERT_FLOAT_EQ(a[i].startsAt, b[i].startsAt);
        differ += a[i].index != c[i].index || a[i].mirrored != c[i].mirrored;
    }
    EXPECT_GT(differ, 100u);
}

TEST(ChunkPicker, GrowsFasterAndDenserWithDistanceThenHolds) {
    const EndlessTheme t = theme();
    const ChunkPicker picker(t, 1);
    EXPECT_FLOAT_EQ(picker.speedAt(0), 150);
    EXPECT_FLOAT_EQ(picker.speedAt(10000), 210);
    EXPECT_FLOAT_EQ(picker.speedAt(15000), 240);
    EXPECT_FLOAT_EQ(picker.speedAt(90000), 240);
    EXPECT_GT(picker.gapAt(0), picker.gapAt(5000));
    // Past the densest point the gap follows the speed, which stops at 15 km.
    EXPECT_FLOAT_EQ(picker.gapAt(15000), picker.gapAt(80000));
    EXPECT_FLOAT_EQ(picker.stretchAt(15000), 240.0f / 150.0f);
    // Nothing changes past the faster of the speed's top (15 km) and the
    // densest gap (10 km).
    EXPECT_FLOAT_EQ(picker.settledAt(), 15000);
}

TEST(ChunkPicker, EveryChunkAppearsOnlyWhereItMayAndNeverTwiceRunning) {
    const EndlessTheme t = theme();
    std::map<std::string, int> seen;
    size_t previous = size_t(-1);
    for (const ChunkPicker::Pick& p : picks(t, 3, 2000)) {
        ASSERT_NE(p.chunk, nullptr);
        SCOPED_TRACE(p.chunk->name + " at " + std::to_string(p.startsAt));
        EXPECT_GE(p.startsAt, p.chunk->from);
        if (p.chunk->until > 0) {
            EXPECT_LT(p.startsAt, p.chunk->until);
        }
        EXPECT_NE(p.index, previous);
        previous = p.index;
        ++seen[p.chunk->name];
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_GT(seen["late"], 100);
}

TEST(ChunkPicker, EveryJointLeavesRoomToCrossTheRoad) {
    // A chunk may end with blocks in two lanes and the next begin with blocks
    // in the other two: the empty road between them must let the car cross
    // from one outer lane to the other at the speed it has there, on a
    // boost, after whatever the last chunk left driving on (its traffic).
    const EndlessTheme t = theme();
    ChunkPicker picker(t, 11);
    ChunkPicker::Pick last = picker.next();
    EXPECT_FLOAT_EQ(last.startsAt, t.firstChunk);
    for (int i = 0; i < 1000; ++i) {
        const ChunkPicker::Pick p = picker.next();
        const float lastEnd = last.startsAt + picker.reach(*last.chunk, last.startsAt);
        const float need = ChunkPicker::jointSeconds * (picker.speedAt(lastEnd) + ChunkPicker::boostSpeed);
        ASSERT_GE(p.startsAt - lastEnd, need - 0.01f) << last.chunk->name << " -> " << p.chunk->name;
        last = p;
    }
    // A slow car drives on past its chunk's end until the player catches it.
    const EndlessChunk& slow = t.chunks[2];
    EXPECT_GT(picker.reach(slow, 0), slow.length + 150.0f);
}

TEST(ChunkPicker, RefusesATableThatCannotBeDriven) {
    struct Case {
        const char* what;
        void (*spoil)(EndlessTheme&);
        const char* message;
    };
    const Case cases[] = {
        {"no road", [](EndlessTheme& t) { t.roads.clear(); }, "roads is empty"},
        {"no chunks", [](EndlessTheme& t) { t.chunks.clear(); }, "chunks is empty"},
        {"top speed below start", [](EndlessTheme& t) { t.speedMax = 100; }, "speedMax"},
        {"item past the end", [](EndlessTheme& t) { t.chunks[1].items[0].z = 500; }, "chunks[1] (pair): items[0]: z"},
        {"item without a kind", [](EndlessTheme& t) { t.chunks[0].items[1].kind = lw::TemplateRef(); },
         "chunks[0] (easy): items[1]: kind is missing"},
        {"a runaway chunk", [](EndlessTheme& t) { t.chunks[1].items.resize(ChunkPicker::maxItems + 1, t.chunks[1].items[0]); },
         "chunks[1] (pair): 65 items"},
        {"retires before it starts", [](EndlessTheme& t) { t.chunks[3].until = 3000; }, "chunks[3] (late): until"},
        {"a stretch with no chunk",
         [](EndlessTheme& t) {
             for (EndlessChunk& c : t.chunks) c.until = c.from > 0 ? 0 : 2000; // none from 2000 until "late" at 4000
         },
         "no chunk may appear at distance 2000"},
    };
    EXPECT_EQ(ChunkPicker::check(theme(), 0), "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EndlessTheme t = theme();
        c.spoil(t);
        const std::string why = ChunkPicker::check(t, 1);
        EXPECT_NE(why.find("_themes[1] (Test)"), std::string::npos) << why;
        EXPECT_NE(why.find(c.message), std::string::npos) << why;
    }
}

} // namespace
