#pragma once
// Checked handles for things that may be destroyed while others still refer to
// them. A handle is a slot index plus the serial of what was put there; every
// object and component gets a serial that is never reused, so a stale handle
// reads as empty instead of reaching whatever took its slot.
#include <cassert>
#include <cstdint>
#include <vector>

namespace lw {

struct Handle {
    uint32_t index = 0;
    uint64_t serial = 0; // 0 = empty
    bool empty() const { return serial == 0; }
    friend bool operator==(const Handle&, const Handle&) = default;
};

template <class T>
class SlotMap {
public:
    Handle add(T* item, uint64_t serial) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = uint32_t(slots_.size());
            slots_.push_back({});
        }
        slots_[index] = {item, serial};
        return {index, serial};
    }
    void remove(Handle h) {
        if (h.index < slots_.size() && slots_[h.index].serial == h.serial && h.serial != 0) {
            slots_[h.index] = {};
            free_.push_back(h.index);
        }
    }
    T* get(Handle h) const {
        if (h.serial == 0 || h.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[h.index];
        return s.serial == h.serial ? s.item : nullptr;
    }

private:
    struct Slot {
        T* item = nullptr;
        uint64_t serial = 0;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

} // namespace lw
