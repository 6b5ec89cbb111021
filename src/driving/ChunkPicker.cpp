#include "driving/ChunkPicker.h"

#include "art/Lanes.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/JsonText.h"
#include "platform/core/SceneDesc.h"

#include <algorithm>
#include <cmath>

void ChunkItem::declare(lw::StructBuilder<ChunkItem>& s) {
    LW_FIELD(s, kind);
    LW_FIELD(s, lane).range(-1, 1);
    LW_FIELD(s, z).range(-1000, 100000);
    LW_FIELD(s, speed).range(0, 1000);
}

void EndlessChunk::declare(lw::StructBuilder<EndlessChunk>& s) {
    LW_FIELD(s, name);
    LW_FIELD(s, length).range(1, 100000);
    LW_FIELD(s, from).range(0, 1e9);
    LW_FIELD(s, until).range(0, 1e9);
    LW_FIELD(s, weight).range(0, 1000);
    LW_FIELD(s, items);
}

void EndlessTheme::declare(lw::StructBuilder<EndlessTheme>& s) {
    LW_FIELD(s, name);
    LW_FIELD(s, roads);
    LW_FIELD(s, speedStart).range(1, 1000);
    LW_FIELD(s, speedPerKm).range(0, 1000);
    LW_FIELD(s, speedMax).range(1, 1000);
    LW_FIELD(s, gapStart).range(0, 100000);
    LW_FIELD(s, gapEnd).range(0, 100000);
    LW_FIELD(s, denseAfter).range(1, 1e9);
    LW_FIELD(s, firstChunk).range(0, 100000);
    LW_FIELD(s, leadIn);
    LW_FIELD(s, chunks);
}

// ---- PCG32 --------------------------------------------------------------------

void Pcg32::reseed(uint64_t seed, uint64_t stream) {
    state_ = 0;
    inc_ = (stream << 1u) | 1u;
    next();
    state_ += seed;
    next();
}

uint32_t Pcg32::next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    const auto rot = uint32_t(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

uint32_t Pcg32::below(uint32_t bound) {
    if (bound == 0) return 0;
    const uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        const uint32_t r = next();
        if (r >= threshold) return r % bound;
    }
}

// ---- the picker -----------------------------------------------------------------

namespace {
// Traffic wakes when the player is this close (BackGroundCars, Bus).
constexpr float wakeDistance = 350.0f;
// The longest jump: 1.5 s in the air after an up swipe or a lane swipe in
// flight. A car in the air picks nothing up and changes no lane, so a chunk
// that ends with a ramp reaches as far as the car flies from it.
constexpr float longestJump = 1.5f;

// Ramps are what the car's contact handler launches from: the tag "Jumper".
bool isRamp(const ChunkItem& item) {
    const lw::Template* t = item.kind.get();
    return t && t->root.tag && *t->root.tag == "Jumper";
}

bool mayAppear(const EndlessChunk& c, float at) {
    return c.weight > 0.0f && at >= c.from && (c.until <= 0.0f || at < c.until);
}
} // namespace

ChunkPicker::ChunkPicker(const EndlessTheme& theme, uint64_t seed) : theme_(&theme), rng_(seed) {}

float ChunkPicker::speedAt(float distance) const {
    if (!theme_) return 0.0f;
    const float d = std::max(distance, 0.0f);
    return std::min(theme_->speedStart + theme_->speedPerKm * d / 1000.0f, std::max(theme_->speedMax, theme_->speedStart));
}

float ChunkPicker::gapAt(float distance) const {
    if (!theme_) return 0.0f;
    const float t = std::clamp(distance / theme_->denseAfter, 0.0f, 1.0f);
    const float designed = theme_->gapStart + (theme_->gapEnd - theme_->gapStart) * t;
    // The car may come out of the last chunk on a boost.
    return std::max(designed, jointSeconds * (speedAt(distance) + boostSpeed));
}

float ChunkPicker::settledAt() const {
    if (!theme_) return 0.0f;
    float at = theme_->denseAfter;
    if (theme_->speedPerKm > 0.0f && theme_->speedMax > theme_->speedStart)
        at = std::max(at, (theme_->speedMax - theme_->speedStart) / theme_->speedPerKm * 1000.0f);
    for (const EndlessChunk& c : theme_->chunks) at = std::max({at, c.from, c.until});
    return at;
}

float ChunkPicker::stretchAt(float distance) const {
    if (!theme_) return 1.0f;
    return std::max(1.0f, speedAt(distance) / theme_->speedStart);
}

float ChunkPicker::reach(const EndlessChunk& chunk, float distance) const {
    const float stretch = stretchAt(distance);
    float r = chunk.length * stretch;
    const float car = speedAt(distance);
    for (const ChunkItem& item : chunk.items) {
        if (isRamp(item)) r = std::max(r, item.z * stretch + longestJump * (car + boostSpeed));
        if (item.speed <= 0.0f) continue;
        // A car as fast as the player's is never caught: it stays ahead of
        // the car for the whole stretch it would cover, so count a long one.
        const float drift = item.speed < car ? wakeDistance * item.speed / (car - item.speed) : 4.0f * wakeDistance;
        r = std::max(r, item.z * stretch + drift);
    }
    return r;
}

ChunkPicker::Pick ChunkPicker::next() {
    Pick pick;
    if (!theme_) return pick;
    const float at = first_ ? theme_->firstChunk : end_ + gapAt(end_);
    eligible_.clear();
    uint64_t total = 0;
    for (size_t i = 0; i < theme_->chunks.size(); ++i)
        if (mayAppear(theme_->chunks[i], at)) eligible_.push_back(i);
    // The same chunk twice running reads as a repeat: skip the last one
    // when there is anything else.
    if (eligible_.size() > 1) std::erase(eligible_, last_);
    std::vector<uint32_t> weights;
    weights.reserve(eligible_.size());
    for (size_t i : eligible_) {
        // Weights in hundredths, so 0.25 and 2.5 both count.
        const auto w = uint32_t(std::lround(double(theme_->chunks[i].weight) * 100.0));
        weights.push_back(std::max(w, 1u));
        total += weights.back();
    }
    if (eligible_.empty() || total == 0) return pick;
    uint32_t r = rng_.below(uint32_t(std::min<uint64_t>(total, 0xFFFFFFFFu)));
    size_t chosen = eligible_.back();
    for (size_t k = 0; k < eligible_.size(); ++k) {
        if (r < weights[k]) {
            chosen = eligible_[k];
            break;
        }
        r -= weights[k];
    }
    pick.index = chosen;
    pick.chunk = &theme_->chunks[chosen];
    pick.mirrored = (rng_.next() & 1u) != 0;
    pick.startsAt = at;
    pick.stretch = stretchAt(at);
    end_ = at + reach(*pick.chunk, at);
    first_ = false;
    last_ = chosen;
    return pick;
}

std::string ChunkPicker::check(const EndlessTheme& theme, size_t themeIndex) {
    const std::string where = "_themes[" + std::to_string(themeIndex) + "] (" + theme.name + ")";
    if (theme.roads.empty()) return where + ": roads is empty; the road needs at least one segment kind";
    if (theme.speedMax < theme.speedStart)
        return where + ": speedMax " + lw::JsonText::plain(theme.speedMax) + " is below speedStart " +
               lw::JsonText::plain(theme.speedStart);
    if (theme.chunks.empty()) return where + ": chunks is empty";
    for (size_t i = 0; i < theme.chunks.size(); ++i) {
        const EndlessChunk& c = theme.chunks[i];
        const std::string chunk = where + ": chunks[" + std::to_string(i) + "] (" + c.name + ")";
        if (c.items.size() > maxItems)
            return chunk + ": " + std::to_string(c.items.size()) + " items; a chunk is a short stretch of at most " +
                   std::to_string(maxItems);
        if (c.until > 0.0f && c.until <= c.from)
            return chunk + ": until " + lw::JsonText::plain(c.until) + " is not after from " + lw::JsonText::plain(c.from);
        for (size_t k = 0; k < c.items.size(); ++k) {
            const ChunkItem& item = c.items[k];
            const std::string at = chunk + ": items[" + std::to_string(k) + "]";
            if (!item.kind) return at + ": kind is missing";
            if (item.z < 0.0f || item.z > c.length)
                return at + ": z " + lw::JsonText::plain(item.z) + " lies outside the chunk, 0 to its length " +
                       lw::JsonText::plain(c.length);
        }
    }
    for (size_t k = 0; k < theme.leadIn.size(); ++k)
        if (!theme.leadIn[k].kind) return where + ": leadIn[" + std::to_string(k) + "]: kind is missing";
    // Every distance from the first chunk on must offer a chunk: the bounds
    // where the set of chunks changes are the only places to look.
    std::vector<float> bounds{theme.firstChunk};
    for (const EndlessChunk& c : theme.chunks) {
        if (c.from >= theme.firstChunk) bounds.push_back(c.from);
        if (c.until > theme.firstChunk) bounds.push_back(c.until);
    }
    for (float b : bounds) {
        const bool any = std::any_of(theme.chunks.begin(), theme.chunks.end(),
                                     [b](const EndlessChunk& c) { return mayAppear(c, b); });
        if (!any) return where + ": no chunk may appear at distance " + lw::JsonText::plain(b);
    }
    return {};
}
