#include "platform/physics/BroadPhase.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace lw {

namespace {
// An item (or a query) covering more cells than this goes to the short list
// (or scans every item): cheaper than touching hundreds of cells.
constexpr int64_t kMaxCellsPerItem = 128;
// Cell coordinates stay far inside int32 even for absurd positions.
constexpr float kCellLimit = float(1 << 24);
// The direct cell index never takes more than this many slots (8 bytes each).
constexpr int64_t kMaxTableCells = int64_t(1) << 20;
} // namespace

BroadPhase::BroadPhase(float cellSize) : cellSize_(cellSize), inverseCellSize_(1.0f / cellSize) {
    assert(cellSize > 0 && "BroadPhase: the cell size must be above 0");
}

BroadPhase::CellRange BroadPhase::rangeOf(const Bounds& b) const {
    const float x0 = std::floor(b.min.x * inverseCellSize_), x1 = std::floor(b.max.x * inverseCellSize_);
    const float z0 = std::floor(b.min.z * inverseCellSize_), z1 = std::floor(b.max.z * inverseCellSize_);
    // NaN fails every comparison, so a broken transform lands on the short list,
    // where its bounds simply never overlap anything.
    const bool finite = x0 >= -kCellLimit && x1 <= kCellLimit && z0 >= -kCellLimit && z1 <= kCellLimit &&
                        x0 <= x1 && z0 <= z1;
    if (!finite) return {0, 0, -1, -1, true};
    const CellRange r{int32_t(x0), int32_t(z0), int32_t(x1), int32_t(z1), false};
    const int64_t cells = (int64_t(r.x1) - r.x0 + 1) * (int64_t(r.z1) - r.z0 + 1);
    if (cells > kMaxCellsPerItem) return {0, 0, -1, -1, true};
    return r;
}

uint32_t BroadPhase::nextStamp() const {
    if (++stamp_ == 0) {
        // Wrapped after four billion queries: clear old marks so none looks current.
        for (const Item& it : items_) it.stamp = 0;
        stamp_ = 1;
    }
    return stamp_;
}

void BroadPhase::link(uint32_t id) {
    Item& it = items_[id];
    const CellRange r = rangeOf(it.bounds);
    it.oversize = r.oversize;
    if (r.oversize) {
        it.x0 = it.z0 = 0;
        it.x1 = it.z1 = -1;
        oversize_.push_back(id);
        return;
    }
    it.x0 = r.x0;
    it.z0 = r.z0;
    it.x1 = r.x1;
    it.z1 = r.z1;
    const bool grows = r.x0 < occupiedX0_ || r.z0 < occupiedZ0_ || r.x1 > occupiedX1_ || r.z1 > occupiedZ1_;
    occupiedX0_ = std::min(occupiedX0_, r.x0);
    occupiedZ0_ = std::min(occupiedZ0_, r.z0);
    occupiedX1_ = std::max(occupiedX1_, r.x1);
    occupiedZ1_ = std::max(occupiedZ1_, r.z1);
    if (grows) rebuildTable();
    for (int32_t x = r.x0; x <= r.x1; ++x)
        for (int32_t z = r.z0; z <= r.z1; ++z) cellForInsert(x, z).push_back({it.bounds, id, x == r.x0, z == r.z0});
}

std::vector<BroadPhase::Entry>& BroadPhase::cellForInsert(int32_t x, int32_t z) {
    auto [c, added] = cells_.try_emplace(key(x, z));
    if (added && !table_.empty())
        table_[size_t(x - tableX0_) * size_t(tableDepth_) + size_t(z - tableZ0_)] = &c->second;
    else if (added && (cells_.size() & (cells_.size() - 1)) == 0)
        rebuildTable(); // a table refused for a sparse grid may pay now; tried as the count doubles
    return c->second;
}

void BroadPhase::eraseCell(std::unordered_map<uint64_t, std::vector<Entry>>::iterator c, int32_t x, int32_t z) {
    if (!table_.empty()) table_[size_t(x - tableX0_) * size_t(tableDepth_) + size_t(z - tableZ0_)] = nullptr;
    cells_.erase(c);
}

void BroadPhase::rebuildTable() {
    table_.clear();
    if (occupiedX0_ > occupiedX1_) return;
    const int64_t width = int64_t(occupiedX1_) - occupiedX0_ + 1, depth = int64_t(occupiedZ1_) - occupiedZ0_ + 1;
    // Worth its memory while no more than a few table slots stand per cell in use.
    if (width * depth > std::max<int64_t>(kMaxTableCells / 16, int64_t(cells_.size()) * 16) ||
        width * depth > kMaxTableCells)
        return;
    tableX0_ = occupiedX0_;
    tableZ0_ = occupiedZ0_;
    tableWidth_ = int32_t(width);
    tableDepth_ = int32_t(depth);
    table_.assign(size_t(width * depth), nullptr);
    for (auto& [k, list] : cells_) {
        const int32_t x = int32_t(uint32_t(k >> 32)), z = int32_t(uint32_t(k));
        table_[size_t(x - tableX0_) * size_t(tableDepth_) + size_t(z - tableZ0_)] = &list;
    }
}

void BroadPhase::unlink(uint32_t id) {
    Item& it = items_[id];
    if (it.oversize) {
        oversize_.erase(std::find(oversize_.begin(), oversize_.end(), id));
        return;
    }
    for (int32_t x = it.x0; x <= it.x1; ++x)
        for (int32_t z = it.z0; z <= it.z1; ++z) {
            // Through the direct index where there is one; the map only to drop an emptied cell.
            std::vector<Entry>* list = const_cast<std::vector<Entry>*>(cell(x, z));
            assert(list && "BroadPhase: item missing from its cell");
            auto at = std::find_if(list->begin(), list->end(), [id](const Entry& e) { return e.id == id; });
            *at = list->back();
            list->pop_back();
            if (list->empty()) eraseCell(cells_.find(key(x, z)), x, z);
        }
}

void BroadPhase::insert(uint32_t id, const Bounds& b) {
    if (id >= items_.size()) items_.resize(size_t(id) + 1);
    assert(!items_[id].present && "BroadPhase::insert: id already present; use update");
    Item& it = items_[id];
    it.bounds = b;
    it.present = true;
    ++count_;
    link(id);
}

void BroadPhase::update(uint32_t id, const Bounds& b) {
    assert(contains(id) && "BroadPhase::update: id not present; insert it first");
    Item& it = items_[id];
    const CellRange r = rangeOf(b);
    it.bounds = b;
    // Most moves stay within the same cells: nothing to relink.
    if (r.oversize == it.oversize && (r.oversize || (r.x0 == it.x0 && r.z0 == it.z0 && r.x1 == it.x1 && r.z1 == it.z1))) {
        // The cells keep their copies of the bounds current (found through
        // the direct index where there is one: a moving car does this every step).
        for (int32_t x = it.x0; x <= it.x1; ++x)
            for (int32_t z = it.z0; z <= it.z1; ++z)
                for (Entry& e : *const_cast<std::vector<Entry>*>(cell(x, z)))
                    if (e.id == id) {
                        e.bounds = b;
                        break;
                    }
        return;
    }
    unlink(id);
    link(id);
}

void BroadPhase::remove(uint32_t id) {
    if (!contains(id)) return;
    unlink(id);
    items_[id].present = false;
    --count_;
}

} // namespace lw
