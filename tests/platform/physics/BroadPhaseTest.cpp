/*
 * Compares BroadPhase with brute force over random boxes. An item's id is its index in a plain
 * list of bounds, and the answers to box queries and rays must equal those of a scan over that
 * list. The list has to change together with each insert, update and remove, since both the scan
 * and the queries read it. Fixed seeds make a failure repeatable.
 */
#include "platform/physics/BroadPhase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>

namespace {

using Pairs = std::set<std::pair<uint32_t, uint32_t>>;

// A track of boxes like a level: along z, narrow in x, mostly small, some long,
// one slab under everything (kept on the short list).
struct RandomTrack {
    // The tests draw their picks and rays from this same generator, so adding one draw changes
    // everything after it.
    std::mt19937 rng{11};
    std::vector<lw::Bounds> bounds;
    // Parallel to bounds, and needed by the pair helpers. The ray test removes nothing and leaves
    // it empty.
    std::vector<bool> present;

    // The extents are half sizes. About one box in twenty gets a z half size of 20 to 220, so it
    // can be up to 440 long and cross many 16-unit cells.
    lw::Bounds randomBox() {
        std::uniform_real_distribution<float> x(-10, 10), y(0, 3), z(0, 1000), unit(0, 1);
        const glm::vec3 c(x(rng), y(rng), z(rng));
        glm::vec3 e(0.2f + unit(rng) * 2, 0.2f + unit(rng), 0.2f + unit(rng) * 3);
        if (unit(rng) < 0.05f) e.z = 20 + unit(rng) * 200; // long road pieces
        return lw::Bounds::fromCenterExtents(c, e);
    }
};

// Pairs are stored with the smaller index first, the form gridPairs has to match.
Pairs bruteForcePairs(const RandomTrack& t) {
    Pairs out;
    for (uint32_t i = 0; i < t.bounds.size(); ++i)
        for (uint32_t j = i + 1; j < t.bounds.size(); ++j)
            if (t.present[i] && t.present[j] && t.bounds[i].overlaps(t.bounds[j])) out.insert({i, j});
    return out;
}

Pairs gridPairs(const lw::BroadPhase& bp, const RandomTrack& t) {
    Pairs out;
    for (uint32_t i = 0; i < t.bounds.size(); ++i) {
        if (!t.present[i]) continue;
        // The set below would hide an item that is reported twice. Counting how often an item
        // finds itself catches that.
        int selfSeen = 0;
        bp.query(t.bounds[i], [&](uint32_t j) {
            if (j == i) {
                ++selfSeen;
                return;
            }
            // Each pair is found from both sides; ordering the ids turns the two into one entry.
            out.insert(std::minmax(i, j));
        });
        EXPECT_EQ(selfSeen, 1) << "each item is visited exactly once per query";
    }
    return out;
}

TEST(BroadPhase, AgreesWithBruteForceThroughMovesRemovalsAndInserts) {
    RandomTrack t;
    lw::BroadPhase bp(16.0f);
    for (uint32_t i = 0; i < 1500; ++i) {
        t.bounds.push_back(t.randomBox());
        t.present.push_back(true);
        bp.insert(i, t.bounds[i]);
    }
    // Growing an existing item to 1110 units makes update handle the move from a small box to one
    // that spans the whole track.
    t.bounds[7] = {{-20, -1, -10}, {20, 0, 1100}}; // the ground slab
    bp.update(7, t.bounds[7]);
    std::uniform_int_distribution<uint32_t> pick(0, 1499);
    std::uniform_real_distribution<float> nudge(-3, 3);
    std::uniform_real_distribution<float> qx(-30, 30), qz(-50, 1100), qe(0.1f, 40);
    for (int round = 0; round < 6; ++round) {
        ASSERT_EQ(gridPairs(bp, t), bruteForcePairs(t)) << "round " << round;
        // Boxes that are no item's: wider or narrower ranges of cells, some past the occupied grid.
        for (int q = 0; q < 100; ++q) {
            const lw::Bounds box = lw::Bounds::fromCenterExtents({qx(t.rng), 1, qz(t.rng)}, {qe(t.rng), 2, qe(t.rng)});
            // A multiset, so an id reported twice fails the comparison. The query must give
            // exactly the overlapping items, not just candidates.
            std::multiset<uint32_t> seen;
            bp.query(box, [&](uint32_t id) { seen.insert(id); });
            std::multiset<uint32_t> expected;
            for (uint32_t i = 0; i < t.bounds.size(); ++i)
                if (t.present[i] && t.bounds[i].overlaps(box)) expected.insert(i);
            ASSERT_EQ(seen, expected) << "round " << round << ", query " << q;
        }
        for (int k = 0; k < 200; ++k) { // traffic moving along, some crossing cells
            const uint32_t i = pick(t.rng);
            if (!t.present[i] || i == 7) continue;
            // The z shift reaches 15, just under the cell size of 16, so some boxes change cells
            // and others stay in theirs.
            const glm::vec3 d(nudge(t.rng), 0, nudge(t.rng) * 5);
            t.bounds[i] = {t.bounds[i].min + d, t.bounds[i].max + d};
            bp.update(i, t.bounds[i]);
        }
        for (int k = 0; k < 50; ++k) {
            const uint32_t i = pick(t.rng);
            if (t.present[i]) {
                bp.remove(i);
                t.present[i] = false;
            } else {
                // A removed id comes back with an unrelated box, so nothing of the old one may
                // linger.
                t.bounds[i] = t.randomBox();
                bp.insert(i, t.bounds[i]);
                t.present[i] = true;
            }
        }
        ASSERT_EQ(bp.size(), size_t(std::count(t.present.begin(), t.present.end(), true)));
    }
}

TEST(BroadPhase, RayWalkFindsTheNearestBoxLikeBruteForce) {
    RandomTrack t;
    lw::BroadPhase bp(16.0f);
    for (uint32_t i = 0; i < 1500; ++i) {
        t.bounds.push_back(t.randomBox());
        bp.insert(i, t.bounds[i]);
    }
    std::uniform_real_distribution<float> x(-12, 12), z(-50, 1050), y(0, 3), d(-1, 1);
    constexpr float inf = std::numeric_limits<float>::infinity();
    for (int r = 0; r < 400; ++r) {
        const glm::vec3 origin(x(t.rng), y(t.rng), z(t.rng));
        glm::vec3 dir(d(t.rng), d(t.rng) * 0.2f, d(t.rng));
        if (r % 10 == 0) dir = glm::vec3(0, -1, 0); // straight down: one cell column
        if (r % 10 == 1) dir = glm::vec3(0, 0, 1);  // straight along the track
        dir = glm::normalize(dir);
        // The straight rays have zero components, whose inverse is infinite. The box test has to
        // cope with that.
        const glm::vec3 inv = 1.0f / dir;
        const float maxDistance = r % 3 == 0 ? inf : 300.0f;
        float expected = inf;
        for (uint32_t i = 0; i < t.bounds.size(); ++i) {
            float e;
            if (lw::rayEntersBounds(t.bounds[i], origin, inv, maxDistance, &e)) expected = std::min(expected, e);
        }
        float got = inf;
        // The callback returns the nearest entry so far, infinity until something is hit, and so
        // tells the walk how far it still matters to look. Both sides compute entries with the
        // same function and arguments, so the results can be compared exactly.
        bp.raycast(origin, dir, maxDistance, [&](uint32_t id) {
            float e;
            if (lw::rayEntersBounds(t.bounds[id], origin, inv, maxDistance, &e)) got = std::min(got, e);
            return got;
        });
        ASSERT_EQ(got, expected) << "ray " << r;
    }
}

} // namespace
