#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Object.h"
#include "platform/core/SharedSort.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace lw {

namespace {
bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Exact equality as GLM's operators have it, spelled out: the size-optimized
// browser build does not inline those, and the step compares every collider.
bool same(const glm::vec3& a, const glm::vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool same(const glm::quat& a, const glm::quat& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

void eraseValue(std::vector<uint32_t>& list, uint32_t value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

// Bits that hold the indices 0 .. n - 1 (at least one).
int bitsFor(size_t n) {
    int bits = 1;
    while ((size_t(1) << bits) < n) ++bits;
    return bits;
}

template <class T>
void sortUnique(std::vector<T>& v) {
    // Numbers use the library's own instance; the contact pairs (32 bytes
    // each, 5 KB of code as their own std::sort) the shared one, which gives
    // the same order, ties included. The step's lists are short.
    if constexpr (std::is_arithmetic_v<T>)
        std::sort(v.begin(), v.end());
    else
        sharedSort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}
} // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {}

PhysicsWorld::~PhysicsWorld() {
    // The world frees its objects before its services; this only guards odd teardowns.
    for (Entry& e : entries_)
        if (e.collider) {
            e.collider->physics_ = nullptr;
            e.collider->slot_ = -1;
            const_cast<Transform*>(e.transform)->setWatcher(nullptr);
        }
}

Rigidbody* PhysicsWorld::ownBody(const Object& o) {
    for (const auto& c : o.components())
        if (auto* b = dynamic_cast<Rigidbody*>(c.get()))
            if (b->isActiveAndEnabled()) return b;
    return nullptr;
}

Rigidbody* PhysicsWorld::findBody(const Object& object) {
    for (const Object* o = &object; o; o = o->parent())
        if (Rigidbody* b = ownBody(*o)) return b;
    return nullptr;
}

// ---- registration ----------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& c) {
    assert(c.slot_ < 0 && "PhysicsWorld::addCollider: collider registered twice");
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = uint32_t(entries_.size());
        entries_.emplace_back();
        watch_.emplace_back();
        placements_.emplace_back();
    }
    Entry& e = entries_[slot];
    e = Entry{};
    e.collider = &c;
    e.serial = c.handle().serial;
    e.trigger = c.isTrigger;
    e.transform = &c.object().transform();
    Watch& w = watch_[slot];
    w = Watch{};
    w.collider = &c;
    w.sizeFields = c.sizeFields_;
    w.sizeCount = c.sizeCount_;
    w.trigger = c.isTrigger;
    pending_.push_back(slot); // (look is set: a new record)
    c.slot_ = int(slot);
    watchTransform(slot);
    refresh(slot); // reads the stamp: from here on the transform reports its changes
    grid_.insert(slot, e.shape.bounds);
    freshSlots_.push_back(slot);
    ++colliderCount_;
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (c.slot_ < 0) return;
    const uint32_t slot = uint32_t(c.slot_);
    Entry& e = entries_[slot];
    assert(e.collider == &c && "PhysicsWorld::removeCollider: slot holds another collider");
    // Contacts simply end; leaving a trigger sends nothing.
    for (uint32_t p : e.partners) eraseValue(entries_[p].partners, slot);
    e.partners.clear();
    grid_.remove(slot);
    unwatchTransform(slot);
    e.collider = nullptr;
    e.body = nullptr;
    e.transform = nullptr;
    watch_[slot] = Watch{}; // (a stale place on the pending list finds no collider)
    freeSlots_.push_back(slot);
    c.slot_ = -1;
    --colliderCount_;
}

void PhysicsWorld::addBody(Rigidbody& b) {
    bodies_.push_back(&b);
    markBodiesStale(b.object());
}

void PhysicsWorld::removeBody(Rigidbody& b) {
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end());
    markBodiesStale(b.object());
}

void PhysicsWorld::markBodiesStale(const Object& root) {
    std::vector<const Object*> stack{&root};
    while (!stack.empty()) {
        const Object* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->components())
            if (auto* col = dynamic_cast<Collider*>(c.get()))
                if (col->slot_ >= 0) {
                    entries_[size_t(col->slot_)].bodyStale = true;
                    lookAt(uint32_t(col->slot_));
                }
        for (const Object* child : o->children()) stack.push_back(child);
    }
}

// The colliders on one object form a list through their entries, headed by
// the slot the object's transform passes back when it changes.
void PhysicsWorld::watchTransform(uint32_t slot) {
    Entry& e = entries_[slot];
    Transform& t = const_cast<Transform&>(*e.transform);
    assert((!t.watcher() || t.watcher() == this) && "PhysicsWorld: transform watched by something else");
    e.nextOnTransform = t.watcher() == this ? t.watchTag() : noSlot;
    t.setWatcher(this, slot);
}

void PhysicsWorld::unwatchTransform(uint32_t slot) {
    Entry& e = entries_[slot];
    Transform& t = const_cast<Transform&>(*e.transform);
    if (t.watcher() != this) return;
    if (t.watchTag() == slot) {
        if (e.nextOnTransform == noSlot)
            t.setWatcher(nullptr);
        else
            t.setWatcher(this, e.nextOnTransform);
    } else {
        for (uint32_t s = t.watchTag(); s != noSlot; s = entries_[s].nextOnTransform)
            if (entries_[s].nextOnTransform == slot) {
                entries_[s].nextOnTransform = e.nextOnTransform;
                break;
            }
    }
    e.nextOnTransform = noSlot;
}

void PhysicsWorld::lookAt(uint32_t slot) {
    Watch& w = watch_[slot];
    if (w.look) return;
    w.look = true;
    pending_.push_back(slot);
}

void PhysicsWorld::placementChanged(Transform&, uint32_t slot) {
    for (uint32_t s = slot; s != noSlot; s = entries_[s].nextOnTransform) lookAt(s);
}

// ---- the step ---------------------------------------------------------------------

namespace {
// The collider's size fields against the copy taken when its shape was built.
inline bool sameSize(const float* fields, const float* copy, uint8_t count) {
    return fields[0] == copy[0] && (count < 2 || (fields[1] == copy[1] && fields[2] == copy[2]));
}
inline uint32_t bitsOf(float v) {
    uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}
} // namespace

bool PhysicsWorld::unchanged(const Entry& e, const Watch& w) const {
    if (e.fresh) return false;
    const Collider& c = *w.collider;
    return e.transform->worldStamp() == e.stamp && same(c.center, w.center) &&
           sameSize(w.sizeFields, w.size, w.sizeCount);
}

// The check of every collider's own fields, the one part of the step whose
// cost grows with the whole track (moves come from the transforms). It is
// kept apart and small, with everything it calls made inline: the
// size-optimized browser build would otherwise make several calls per
// collider. Natively the colliders a few records ahead are asked for early,
// as each record points elsewhere in memory. Slots already marked are left
// to the pending list.
#if defined(__GNUC__) || defined(__clang__)
[[gnu::flatten]]
#endif
size_t PhysicsWorld::findResized(uint32_t* out) const {
    const size_t count = watch_.size();
    const Watch* w = watch_.data();
    size_t found = 0;
    for (size_t i = 0; i < count; ++i) {
        const Watch& x = w[i];
#if (defined(__GNUC__) || defined(__clang__)) && !defined(__EMSCRIPTEN__)
        constexpr size_t ahead = 16;
        if (i + ahead < count && w[i + ahead].collider) {
            // The trigger flag starts the fields; the last size field ends them.
            __builtin_prefetch(&w[i + ahead].collider->isTrigger);
            __builtin_prefetch(w[i + ahead].sizeFields + 2);
        }
#endif
        if (!x.collider | x.look) continue;
        const Collider& c = *x.collider;
        // The fields' bits against the copy's, all at once: integer xors and
        // one test, where a float comparison of each costs several
        // instructions in WebAssembly (and nearly every collider is
        // unchanged). Bits that differ go to the float test, which decides:
        // -0 for 0 is no change. A NaN field set once is seen once, not again
        // every step as its own bits stay the same.
        const float* f = x.sizeFields;
        uint32_t diff = (uint32_t(c.isTrigger) ^ uint32_t(x.trigger)) | (bitsOf(c.center.x) ^ bitsOf(x.center.x)) |
                        (bitsOf(c.center.y) ^ bitsOf(x.center.y)) | (bitsOf(c.center.z) ^ bitsOf(x.center.z)) |
                        (bitsOf(f[0]) ^ bitsOf(x.size[0]));
        if (x.sizeCount >= 2) diff |= (bitsOf(f[1]) ^ bitsOf(x.size[1])) | (bitsOf(f[2]) ^ bitsOf(x.size[2]));
        if (diff == 0) continue;
        const bool still = c.isTrigger == x.trigger && same(c.center, x.center) && sameSize(f, x.size, x.sizeCount);
        if (!still) out[found++] = uint32_t(i);
    }
    return found;
}

// This step's list: what was marked since the last one (moved transforms,
// new colliders, bodies to look up again) and what the field check finds, in
// slot order, the order the step has always taken them in.
void PhysicsWorld::collectLooks() {
    looks_.resize(watch_.size());
    const size_t resized = findResized(looks_.data());
    looks_.resize(resized);
    for (uint32_t slot : pending_)
        if (watch_[slot].collider && watch_[slot].look) looks_.push_back(slot);
    pending_.clear();
    sortUnique(looks_);
}

bool PhysicsWorld::refresh(uint32_t slot, Motion* motion) {
    Entry& e = entries_[slot];
    Watch& w = watch_[slot];
    Placement& pl = placements_[slot];
    if (unchanged(e, w)) return false;
    // Compose the world placement in one walk up the parents (the same
    // arithmetic as Transform), noting the ancestry on the way.
    const Collider& c = *e.collider;
    const Object* o = &c.object();
    const Transform& t = o->transform();
    glm::vec3 p = t.localPosition();
    glm::quat q = t.localRotation();
    glm::vec3 s = t.localScale();
    uint64_t chain = o->serial();
    for (const Object* a = o->parent(); a; a = a->parent()) {
        const Transform& at = a->transform();
        chain = chain * 0x9E3779B97F4A7C15ull + a->serial();
        p = at.localPosition() + at.localRotation() * (at.localScale() * p);
        q = at.localRotation() * q;
        s = at.localScale() * s;
    }
    const bool reparented = chain != e.chain;
    if (reparented) {
        e.chain = chain;
        e.bodyStale = true;
        w.look = true;
    }
    e.stamp = t.worldStamp();
    // A fresh entry has no shape yet; otherwise values set again unchanged move nothing.
    if (!e.fresh && same(p, pl.position) && same(q, pl.rotation) && same(s, pl.scale) && same(c.center, w.center) &&
        sameSize(w.sizeFields, w.size, w.sizeCount))
        return false;
    w.center = c.center;
    for (int k = 0; k < w.sizeCount; ++k) w.size[k] = w.sizeFields[k];
    pl.position = p;
    pl.rotation = q;
    pl.scale = s;
    const bool placed = !e.fresh;
    const Bounds from = e.shape.bounds;
    const glm::vec3 fromCenter = e.shape.center;
    e.shape = c.shapeAt(p, q, s);
    if (motion && placed) {
        motion->from = from;
        motion->delta = e.shape.center - fromCenter;
        motion->reparented = reparented;
    }
    return true;
}

void PhysicsWorld::placeFreshColliders() {
    for (uint32_t slot : freshSlots_) {
        if (entries_[slot].collider && refresh(slot)) grid_.update(slot, entries_[slot].shape.bounds);
    }
}

void PhysicsWorld::beforeComponents(World& world) {
    const float dt = world.clock().deltaTime;
    if (dt > 0)
        for (Rigidbody* b : bodies_) b->step(dt, gravity);

    changed_.clear();
    sweeps_.clear();
    const float reach = dt > 0 ? maxSweepSpeed * dt : 0.0f;
    const float reach2 = reach * reach;
    Motion motion;
    collectLooks();
    for (const uint32_t i : looks_) {
        Entry& e = entries_[i];
        Watch& w = watch_[i];
        const bool placed = !e.fresh;
        bool changed = refresh(i, &motion);
        if (changed) grid_.update(i, e.shape.bounds);
        bool sweep = changed && placed && !motion.reparented;
        if (e.fresh) {
            e.fresh = false;
            changed = true;
        }
        if (e.trigger != e.collider->isTrigger) {
            e.trigger = e.collider->isTrigger;
            w.trigger = e.trigger;
            changed = true;
            sweep = false;
        }
        if (e.bodyStale) {
            e.bodyStale = false;
            Rigidbody* body = findBody(e.collider->object());
            if (body != e.body) {
                e.body = body;
                changed = true;
                sweep = false;
            }
        }
        w.look = false;
        if (!changed) continue;
        changed_.push_back(i);
        // Only a kinematic body's drive is followed; a jump is met where it lands.
        if (sweep && e.body && e.body->isKinematic && e.body->teleportedBeforeStep_ != steps_ + 1) {
            const float d2 = glm::dot(motion.delta, motion.delta);
            if (d2 > 0.0f && d2 <= reach2) {
                e.swept = true;
                e.reach = {glm::min(e.shape.bounds.min, motion.from.min), glm::max(e.shape.bounds.max, motion.from.max)};
                e.motion = motion.delta;
                sweeps_.push_back(i);
            }
        }
    }
    freshSlots_.clear();
    updateContacts();
    ++steps_;
    deliver();
}

PhysicsWorld::PairKey PhysicsWorld::key(uint32_t a, uint32_t b) const {
    const uint64_t sa = entries_[a].serial, sb = entries_[b].serial;
    return sa < sb ? PairKey{sa, sb, a, b} : PairKey{sb, sa, b, a};
}

bool PhysicsWorld::canTrigger(const Entry& a, const Entry& b) const {
    // Level geometry (no body) never triggers itself, nor does a body touch itself.
    return (a.trigger || b.trigger) && (a.body || b.body) && a.body != b.body;
}

void PhysicsWorld::addSweptContact(uint32_t a, const glm::vec3& motionA, uint32_t b, const glm::vec3& motionB) {
    const Entry& ea = entries_[a];
    const Entry& eb = entries_[b];
    PairKey k = key(a, b);
    k.stays = ea.shape.overlaps(eb.shape);
    // (Searched in the mover's own list, short, not in the other's, which
    // may be a road slab's.)
    const std::vector<uint32_t>& before = ea.partners;
    if (std::find(before.begin(), before.end(), b) != before.end()) {
        // A contact from the last step: it goes on or it is over, and either
        // way nothing is delivered, so the way between does not matter.
        if (k.stays) begun_.push_back(k);
        return;
    }
    if (sweptOverlap(ea.shape, motionA, eb.shape, motionB, &k.entry) || k.stays)
        begun_.push_back(k); // (a pair touching only within rounding at the end begins at 1)
}

// Whether the two were in contact after the last step: while a step finds
// its contacts, the partner lists still hold the last step's (the shorter of
// the two is searched: a road slab may hold many).
bool PhysicsWorld::wasContact(uint32_t a, uint32_t b) const {
    const std::vector<uint32_t>& pa = entries_[a].partners;
    const std::vector<uint32_t>& pb = entries_[b].partners;
    return pa.size() <= pb.size() ? std::find(pa.begin(), pa.end(), b) != pa.end()
                                  : std::find(pb.begin(), pb.end(), a) != pb.end();
}

void PhysicsWorld::updateContacts() {
    // Every contact with a changed collider is found again, then its old ones
    // are dropped and the ones found linked; contacts between two unchanged
    // colliders stand as they were.
    begun_.clear();
    // Changed colliders that were not swept meet what overlaps them now. Pairs
    // with a swept collider are left to its own search below.
    for (uint32_t i : changed_) {
        const Entry& e = entries_[i];
        if (e.swept) continue;
        grid_.query(e.shape.bounds, [&](uint32_t j) {
            if (j == i) return;
            const Entry& o = entries_[j];
            if (!o.swept && canTrigger(e, o) && e.shape.overlaps(o.shape)) begun_.push_back(key(i, j));
        });
    }
    // A swept collider meets whatever lies within the bounds of its whole path
    // and touched it on the way. The parts of one body (a car's box and its
    // side and rear triggers, next to each other in slot order) mostly cover
    // the same cells, so they ask the grid once, with their paths together,
    // where that walks no more cells than asking one by one; each part then
    // takes the candidates within its own path, the same ones its own query
    // would have found...
    const glm::vec3 still(0.0f);
    for (size_t a = 0; a < sweeps_.size();) {
        const Rigidbody* body = entries_[sweeps_[a]].body;
        Bounds together = entries_[sweeps_[a]].reach;
        size_t b = a + 1;
        for (; b < sweeps_.size() && entries_[sweeps_[b]].body == body; ++b) {
            const Bounds& r = entries_[sweeps_[b]].reach;
            together = {glm::min(together.min, r.min), glm::max(together.max, r.max)};
        }
        // (Each part walks one cell at least, so no more cells than parts is
        // always worth it; only a wider spread is counted out.)
        const int64_t joined = b - a > 1 ? grid_.cellsCovered(together) : 0;
        auto apart = [&] {
            int64_t cells = 0;
            for (size_t k = a; k < b; ++k) cells += grid_.cellsCovered(entries_[sweeps_[k]].reach);
            return cells;
        };
        if (joined > 0 && (joined <= int64_t(b - a) || joined <= apart())) {
            grid_.query(together, [&](uint32_t j, const Bounds& at) {
                const Entry& o = entries_[j];
                if (o.swept) return; // (the body's own parts among them)
                for (size_t k = a; k < b; ++k) {
                    const uint32_t i = sweeps_[k];
                    const Entry& e = entries_[i];
                    if (e.reach.overlaps(at) && canTrigger(e, o)) addSweptContact(i, e.motion, j, still);
                }
            });
        } else {
            for (size_t k = a; k < b; ++k) {
                const uint32_t i = sweeps_[k];
                const Entry& e = entries_[i];
                grid_.query(e.reach, [&](uint32_t j) {
                    if (j == i) return;
                    const Entry& o = entries_[j];
                    if (!o.swept && canTrigger(e, o)) addSweptContact(i, e.motion, j, still);
                });
            }
        }
        a = b;
    }
    // ...and two swept colliders are followed together.
    if (sweeps_.size() > 1) sweepMoversTogether();
    for (uint32_t i : sweeps_) entries_[i].swept = false;

    sortUnique(begun_);
    // New contacts: found now, not there before (every pair found has a
    // changed collider, whose old contacts are still linked).
    toDeliver_.clear();
    bool swept = false;
    for (const PairKey& c : begun_) {
        if (wasContact(c.low, c.high)) continue;
        toDeliver_.push_back(c);
        swept |= c.entry < 1.0f;
    }
    for (uint32_t i : changed_) {
        Entry& e = entries_[i];
        for (uint32_t p : e.partners) eraseValue(entries_[p].partners, i);
        e.partners.clear();
    }
    for (const PairKey& c : begun_) {
        if (!c.stays) continue; // swept through and out: met, but not a contact afterwards
        entries_[c.low].partners.push_back(c.high);
        entries_[c.high].partners.push_back(c.low);
    }
    // In the order they began along the step, then in creation order: sort
    // keys pack the entry (rounded down to a fine step, which keeps the order)
    // above the index, the order begun_ has.
    if (swept && toDeliver_.size() > 1) {
        const size_t n = toDeliver_.size();
        const int indexBits = bitsFor(n);
        const float levels = float((uint32_t(1) << (32 - indexBits)) - 1);
        order_.resize(n);
        for (size_t a = 0; a < n; ++a)
            order_[a] = (uint32_t(std::clamp(toDeliver_[a].entry, 0.0f, 1.0f) * levels) << indexBits) | uint32_t(a);
        std::sort(order_.begin(), order_.end());
        begun_.clear(); // done with: it takes the sorted list
        const uint32_t mask = (uint32_t(1) << indexBits) - 1;
        for (uint32_t o : order_) begun_.push_back(toDeliver_[o & mask]);
        toDeliver_.swap(begun_);
    }
}

// The grid holds each swept collider where it ended, so two of them that met
// on the way are found here: sorted by where their paths start along z, each
// is tested against the ones after it until they start beyond its reach. The
// sort keys pack a coarse start (in steps of `cell`, rounded down, so that the
// order stays right for the stop test) above the index into one number.
void PhysicsWorld::sweepMoversTogether() {
    const size_t n = sweeps_.size();
    const int indexBits = bitsFor(n);
    float z0 = entries_[sweeps_[0]].reach.min.z, z1 = z0;
    for (uint32_t i : sweeps_) {
        z0 = std::min(z0, entries_[i].reach.min.z);
        z1 = std::max(z1, entries_[i].reach.min.z);
    }
    const uint32_t maxCell = (uint32_t(1) << (32 - indexBits)) - 1;
    const float cell = std::max(1.0f, (z1 - z0) / float(maxCell));
    order_.resize(n);
    for (size_t a = 0; a < n; ++a) {
        const float c = std::floor((entries_[sweeps_[a]].reach.min.z - z0) / cell);
        const uint32_t at = c >= float(maxCell) ? maxCell : (c > 0 ? uint32_t(c) : 0); // NaN: 0
        order_[a] = (at << indexBits) | uint32_t(a);
    }
    std::sort(order_.begin(), order_.end());
    const uint32_t indexMask = (uint32_t(1) << indexBits) - 1;
    for (size_t a = 0; a < n; ++a) {
        const uint32_t i = sweeps_[order_[a] & indexMask];
        const Entry& ea = entries_[i];
        for (size_t b = a + 1; b < n; ++b) {
            if (z0 + float(order_[b] >> indexBits) * cell > ea.reach.max.z) break; // this one and the rest start beyond
            const uint32_t j = sweeps_[order_[b] & indexMask];
            const Entry& eb = entries_[j];
            if (ea.reach.overlaps(eb.reach) && canTrigger(ea, eb)) addSweptContact(i, ea.motion, j, eb.motion);
        }
    }
}

void PhysicsWorld::deliver() {
    if (toDeliver_.empty()) return;
    // The list is the scratch kept between steps (taken out while in use, so
    // a receiver that somehow steps the world again cannot pull it away).
    std::vector<Delivery> list;
    list.swap(deliveries_);
    list.clear();
    auto bodyObject = [&](const Entry& e) {
        return e.body && &e.body->object() != &e.collider->object() ? e.body->object().handle() : Handle{};
    };
    for (const PairKey& c : toDeliver_) {
        const Entry& a = entries_[c.low];
        const Entry& b = entries_[c.high];
        list.push_back({a.collider->handle(), b.collider->handle(), bodyObject(a), bodyObject(b)});
    }
    // Receivers may destroy, disable or add anything: everything is looked up
    // again by handle before each call.
    auto collider = [&](Handle h) { return static_cast<Collider*>(world_.resolveComponent(h)); };
    for (const Delivery& d : list) {
        Collider* a = collider(d.a);
        Collider* b = collider(d.b);
        // A collider switched off by an earlier contact of this step neither sends nor receives.
        if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
        const Handle targets[4] = {a->object().handle(), d.bodyA, b->object().handle(), d.bodyB};
        for (int i = 0; i < 4; ++i) {
            Collider* self = collider(i < 2 ? d.a : d.b);
            Collider* other = collider(i < 2 ? d.b : d.a);
            if (!self || !other) break;
            if (Object* target = world_.resolve(targets[i])) world_.deliverTriggerEnter(*target, *other);
        }
    }
    deliveries_.swap(list);
}

// ---- queries ----------------------------------------------------------------------

namespace {
bool accepts(const Collider& c, uint32_t layerMask, const Object* ignore, QueryTriggers triggers) {
    if (triggers == QueryTriggers::Ignore && c.isTrigger) return false;
    const Object& o = c.object();
    if (!((layerMask >> uint32_t(o.layer())) & 1u)) return false;
    return !ignore || !o.isDescendantOf(ignore);
}
} // namespace

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                           RaycastHit* hit, const Object* ignore, QueryTriggers triggers) {
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !std::isfinite(length) || !finite(origin) || !(maxDistance >= 0)) return false;
    const glm::vec3 dir = direction / length;
    placeFreshColliders();

    float best = infinity;
    uint64_t bestSerial = 0;
    int bestSlot = -1;
    glm::vec3 bestNormal(0.0f);
    grid_.raycast(origin, dir, maxDistance, [&](uint32_t id) {
        const Entry& e = entries_[id];
        if (!accepts(*e.collider, layerMask, ignore, triggers)) return best;
        float t;
        glm::vec3 n;
        if (!e.shape.raycast(origin, dir, std::min(best, maxDistance), &t, &n)) return best;
        // Equal distances go to the older collider, so results never depend on grid order.
        if (t < best || (t == best && e.serial < bestSerial)) {
            best = t;
            bestSerial = e.serial;
            bestSlot = int(id);
            bestNormal = n;
        }
        return best;
    });
    if (bestSlot < 0) return false;
    if (hit) {
        const Entry& e = entries_[size_t(bestSlot)];
        hit->collider = e.collider;
        hit->object = &e.collider->object();
        hit->rigidbody = e.bodyStale ? findBody(e.collider->object()) : e.body;
        hit->distance = best;
        hit->point = origin + dir * best;
        hit->normal = bestNormal;
    }
    return true;
}

bool PhysicsWorld::linecast(const glm::vec3& from, const glm::vec3& to, uint32_t layerMask, RaycastHit* hit,
                            const Object* ignore, QueryTriggers triggers) {
    const glm::vec3 d = to - from;
    return raycast(from, d, glm::length(d), layerMask, hit, ignore, triggers);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                                   QueryTriggers triggers) {
    std::vector<Collider*> out;
    if (!finite(center) || !(radius >= 0) || !std::isfinite(radius)) return out;
    placeFreshColliders();
    const ColliderShape probe = ColliderShape::sphere(center, radius);
    std::vector<std::pair<uint64_t, Collider*>> found;
    grid_.query(probe.bounds, [&](uint32_t id) {
        const Entry& e = entries_[id];
        if (accepts(*e.collider, layerMask, nullptr, triggers) && probe.overlaps(e.shape))
            found.push_back({e.serial, e.collider});
    });
    std::sort(found.begin(), found.end());
    for (const auto& f : found) out.push_back(f.second);
    return out;
}

std::vector<Collider*> PhysicsWorld::overlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                const glm::quat& rotation, uint32_t layerMask, QueryTriggers triggers) {
    std::vector<Collider*> out;
    if (!finite(center) || !finite(halfExtents)) return out;
    placeFreshColliders();
    const ColliderShape probe = ColliderShape::box(center, glm::normalize(rotation), halfExtents);
    std::vector<std::pair<uint64_t, Collider*>> found;
    grid_.query(probe.bounds, [&](uint32_t id) {
        const Entry& e = entries_[id];
        if (accepts(*e.collider, layerMask, nullptr, triggers) && probe.overlaps(e.shape))
            found.push_back({e.serial, e.collider});
    });
    std::sort(found.begin(), found.end());
    for (const auto& f : found) out.push_back(f.second);
    return out;
}

LW_REGISTER_SERVICE(PhysicsWorld);

} // namespace lw
