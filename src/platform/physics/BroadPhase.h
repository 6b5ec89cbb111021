#pragma once
// Finds which colliders may touch without testing every pair. Items live in a
// uniform grid of square cells over the ground plane (x, z): a track of
// thousands of colliders along z puts only a handful in each cell, and an item
// that does not move is never touched again. Items spanning very many cells
// (a ground slab under the whole level) are kept in a short list that every
// query tests. Ids are small integers chosen by the caller (the physics world's
// collider slots).
#include "platform/physics/Bounds.h"
#include "platform/physics/ColliderShape.h"

#include <cstdint>
#include <limits>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace lw {

class BroadPhase {
public:
    explicit BroadPhase(float cellSize = 16.0f);

    void insert(uint32_t id, const Bounds& bounds);
    void update(uint32_t id, const Bounds& bounds);
    void remove(uint32_t id);
    bool contains(uint32_t id) const { return id < items_.size() && items_[id].present; }
    const Bounds& bounds(uint32_t id) const { return items_[id].bounds; }
    size_t size() const { return count_; }
    float cellSize() const { return cellSize_; }
    // How many cells a query with these bounds walks (0 when it would scan every item).
    int64_t cellsCovered(const Bounds& bounds) const {
        const CellRange r = rangeOf(bounds);
        return r.oversize ? 0 : (int64_t(r.x1) - r.x0 + 1) * (int64_t(r.z1) - r.z0 + 1);
    }

    // Calls visit(id) once for every item whose bounds overlap `bounds` (touching counts).
    // A visit that also takes the item's bounds, visit(id, bounds), gets them
    // from the copy the query tested, so it can sort candidates without
    // reaching into its own records.
    template <class Visit>
    void query(const Bounds& bounds, Visit&& visit) const;

    // Walks the cells along the ray, nearest first, and calls visit(id) for every
    // item whose bounds the ray enters before the best hit so far. visit returns
    // the distance of the best hit it has found (infinity while none), so the
    // walk stops as soon as no farther cell can hold anything nearer.
    template <class Visit>
    void raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, Visit&& visit) const;

private:
    struct Item {
        Bounds bounds;
        int32_t x0 = 0, z0 = 0, x1 = -1, z1 = -1; // cell range; empty while oversize
        bool present = false;
        bool oversize = false;
        mutable uint32_t stamp = 0; // last ray that visited it: items in several cells come once
    };
    struct CellRange {
        int32_t x0, z0, x1, z1;
        bool oversize;
    };
    // What a cell holds of an item: a copy of its bounds, so that a query
    // tests a cell's items from one contiguous list, and whether the cell is
    // in the first column or row of the item's range. An item spanning several
    // cells is reported only in the first cell it shares with the query: where
    // that column is the item's first or the query's first, and so is the row.
    struct Entry {
        Bounds bounds;
        uint32_t id;
        bool firstColumn, firstRow;
    };
    static uint64_t key(int32_t x, int32_t z) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(z); }
    CellRange rangeOf(const Bounds& b) const;
    void link(uint32_t id);
    void unlink(uint32_t id);
    uint32_t nextStamp() const;
    const std::vector<Entry>* cell(int32_t x, int32_t z) const {
        if (!table_.empty()) {
            // Queries and rays reach past the occupied rectangle.
            if (x < tableX0_ || z < tableZ0_ || x >= tableX0_ + tableWidth_ || z >= tableZ0_ + tableDepth_)
                return nullptr;
            return table_[size_t(x - tableX0_) * size_t(tableDepth_) + size_t(z - tableZ0_)];
        }
        auto it = cells_.find(key(x, z));
        return it == cells_.end() ? nullptr : &it->second;
    }
    std::vector<Entry>& cellForInsert(int32_t x, int32_t z);
    void eraseCell(std::unordered_map<uint64_t, std::vector<Entry>>::iterator c, int32_t x, int32_t z);
    void rebuildTable();

    float cellSize_;
    float inverseCellSize_;
    std::vector<Item> items_;
    std::unordered_map<uint64_t, std::vector<Entry>> cells_;
    // A direct index of the cells over the occupied rectangle (x-major), so a
    // query looks a cell up without hashing; the map's nodes never move, so the
    // pointers stay valid. Left empty (the map is used) while the rectangle is
    // far larger than the number of cells in use.
    std::vector<const std::vector<Entry>*> table_;
    int32_t tableX0_ = 0, tableZ0_ = 0, tableWidth_ = 0, tableDepth_ = 0;
    std::vector<uint32_t> oversize_;
    size_t count_ = 0;
    mutable uint32_t stamp_ = 0;
    // The cells that have ever held an item: rays without an end stop here.
    int32_t occupiedX0_ = std::numeric_limits<int32_t>::max(), occupiedZ0_ = std::numeric_limits<int32_t>::max();
    int32_t occupiedX1_ = std::numeric_limits<int32_t>::min(), occupiedZ1_ = std::numeric_limits<int32_t>::min();
};

// ---- templates ------------------------------------------------------------------

template <class Visit>
void BroadPhase::query(const Bounds& b, Visit&& visit) const {
    auto call = [&visit](uint32_t id, const Bounds& at) {
        if constexpr (std::is_invocable_v<Visit&, uint32_t, const Bounds&>)
            visit(id, at);
        else
            visit(id);
    };
    for (uint32_t id : oversize_)
        if (items_[id].bounds.overlaps(b)) call(id, items_[id].bounds);
    const CellRange r = rangeOf(b);
    if (r.oversize) {
        // A query wider than the grid's reach: test every item once.
        for (uint32_t id = 0; id < items_.size(); ++id) {
            const Item& it = items_[id];
            if (it.present && !it.oversize && it.bounds.overlaps(b)) call(id, it.bounds);
        }
        return;
    }
    for (int32_t x = r.x0; x <= r.x1; ++x)
        for (int32_t z = r.z0; z <= r.z1; ++z) {
            const std::vector<Entry>* c = cell(x, z);
            if (!c) continue;
            // The first shared cell is where the x-then-z walk meets an item
            // first, so items come in the walk's order. The tests are combined
            // without branches: nearly every entry fails one of them.
            const bool queryColumn = x == r.x0, queryRow = z == r.z0;
            for (const Entry& e : *c) {
                const Bounds& o = e.bounds;
                const bool first = (e.firstColumn | queryColumn) & (e.firstRow | queryRow);
                const bool overlap = (o.min.x <= b.max.x) & (b.min.x <= o.max.x) & (o.min.y <= b.max.y) &
                                     (b.min.y <= o.max.y) & (o.min.z <= b.max.z) & (b.min.z <= o.max.z);
                if (first & overlap) call(e.id, o);
            }
        }
}

template <class Visit>
void BroadPhase::raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, Visit&& visit) const {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const glm::vec3 inv(1.0f / dir.x, 1.0f / dir.y, 1.0f / dir.z);
    float best = inf;
    auto consider = [&](uint32_t id) {
        float entry;
        if (rayEntersBounds(items_[id].bounds, origin, inv, std::min(best, maxDistance), &entry)) {
            const float b = visit(id);
            if (b < best) best = b;
        }
    };
    for (uint32_t id : oversize_) consider(id);
    if (occupiedX0_ > occupiedX1_) return;

    // Clip the ray to the occupied part of the grid (in x and z; y is unbounded).
    float t0 = 0.0f, t1 = maxDistance;
    const float lo[2] = {float(occupiedX0_) * cellSize_, float(occupiedZ0_) * cellSize_};
    const float hi[2] = {float(occupiedX1_ + 1) * cellSize_, float(occupiedZ1_ + 1) * cellSize_};
    const float o2[2] = {origin.x, origin.z};
    const float d2[2] = {dir.x, dir.z};
    for (int i = 0; i < 2; ++i) {
        if (d2[i] == 0.0f) {
            if (o2[i] < lo[i] || o2[i] > hi[i]) return;
            continue;
        }
        float a = (lo[i] - o2[i]) / d2[i], b = (hi[i] - o2[i]) / d2[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    if (t0 > t1) return;

    auto cellCoord = [&](float v, int32_t lo, int32_t hi) {
        const float c = std::floor(v * inverseCellSize_);
        return c < float(lo) ? lo : (c > float(hi) ? hi : int32_t(c));
    };
    const glm::vec3 start = origin + dir * t0;
    int32_t cx = cellCoord(start.x, occupiedX0_, occupiedX1_);
    int32_t cz = cellCoord(start.z, occupiedZ0_, occupiedZ1_);
    const int32_t stepX = dir.x > 0 ? 1 : -1, stepZ = dir.z > 0 ? 1 : -1;
    auto firstBoundary = [&](int32_t c, int32_t step, float o, float d) {
        if (d == 0.0f) return inf;
        return (float(step > 0 ? c + 1 : c) * cellSize_ - o) / d;
    };
    float tMaxX = firstBoundary(cx, stepX, origin.x, dir.x);
    float tMaxZ = firstBoundary(cz, stepZ, origin.z, dir.z);
    const float tDeltaX = dir.x == 0.0f ? inf : cellSize_ / std::abs(dir.x);
    const float tDeltaZ = dir.z == 0.0f ? inf : cellSize_ / std::abs(dir.z);

    const uint32_t s = nextStamp();
    for (;;) {
        if (const std::vector<Entry>* c = cell(cx, cz))
            for (const Entry& e : *c) {
                const uint32_t id = e.id;
                const Item& it = items_[id];
                if (it.stamp == s) continue;
                it.stamp = s;
                consider(id);
            }
        const float tExit = std::min(std::min(tMaxX, tMaxZ), t1);
        if (best < tExit || tExit >= t1) return;
        if (tMaxX < tMaxZ) {
            cx += stepX;
            tMaxX += tDeltaX;
        } else {
            cz += stepZ;
            tMaxZ += tDeltaZ;
        }
        if (cx < occupiedX0_ || cx > occupiedX1_ || cz < occupiedZ0_ || cz > occupiedZ1_) return;
    }
}

} // namespace lw
