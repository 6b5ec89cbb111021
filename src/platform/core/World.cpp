/*
 * Keeps a scene's objects and components, switches them on and off, calls their hooks in a fixed
 * order each frame and frees them. New trees are staged without hooks, then commit() attaches them
 * and refreshActive() runs the create and enable hooks; first frames wait in startQueue_ for
 * runStarts(). destroy() only queues an object, and endOfFrame() carries it out before loading any
 * requested scene. Hooks can add, switch or remove things at almost any step, so the code around
 * them relies on handles, index loops, flags and list slots that can turn null.
 */
#include "platform/core/World.h"

#include "platform/core/Content.h"
#include "platform/core/InsertionSort.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SharedSort.h"
#include "platform/input/Input.h"

#include <algorithm>
#include <cassert>

namespace lw {

namespace {
// Handles resolve against this world. The constructor sets it, and frame() and loadSceneNow()
// switch to their own world while they run and then put the former one back.
World* g_current = nullptr;
uint64_t g_nextSerial = 1; // never reused, across worlds: stale handles stay stale
// Stands in when no world exists, so sequenceClock() has a clock to return a reference to.
const Clock g_idleClock{};
} // namespace

namespace detail {
const Clock& sequenceClock() { return g_current ? g_current->clock() : g_idleClock; }
} // namespace detail

Object* resolveObjectHandle(const Handle& h) { return g_current ? g_current->resolve(h) : nullptr; }
Component* resolveComponentHandle(const Handle& h) { return g_current ? g_current->resolveComponent(h) : nullptr; }

// One pending invoke(). Cancelling only sets the flag; the entry stays in delayed_ until
// runDelayedCalls() erases it, so pointers taken during that pass stay valid.
struct World::DelayedCall {
    Handle component;
    const MessageInfo* op = nullptr;
    double due = 0;
    float interval = -1; // < 0: once
    // The clock that due is measured on; the two must be read together.
    TimeMode mode = TimeMode::Scaled;
    // Settles ties between calls due at the same time: the one scheduled first runs first.
    uint64_t order = 0;
    bool cancelled = false;
};

// Owns its coroutine frame, but has no destructor to free it: whoever erases an entry must call
// coroutine.destroy() first. A stopped or finished entry is not resumed again. Entries sit behind
// unique_ptr so that a pointer to one survives growth of sequences_.
struct World::RunningSequence {
    Handle component;
    Sequence::Handle coroutine;
    uint64_t id = 0;
    bool stopped = false;
    bool finished = false;
};

size_t World::nextLiveListSlot() {
    // One counter for the whole process, so each call gives a different slot: 0, 1, 2 and so on.
    static size_t next = 0;
    return next++;
}

World::World(const Content* content, uint32_t seed) : content_(content), random_(seed) {
    // Worlds can nest; the former one becomes current again when this one is destroyed.
    previousCurrent_ = g_current;
    g_current = this;
    for (const auto& factory : WorldServiceRegistry::factories()) services_.push_back(factory(*this));
    // Sorted once here, so every later pass over services_ follows order().
    insertionSort(services_.begin(), services_.end(),
                  [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

World::~World() {
    // Objects go first (their destroy hooks may still talk to services).
    pendingScene_.reset();
    while (!roots_.empty()) destroyNow(roots_.back());
    // Frames that freeObject() did not already destroy are freed by hand, before the list that
    // holds their handles is cleared.
    for (auto& rs : sequences_)
        if (rs->coroutine) rs->coroutine.destroy();
    sequences_.clear();
    delayed_.clear();
    services_.clear();
    if (g_current == this) g_current = previousCurrent_;
}

World& World::current() {
    assert(g_current && "World::current: no world is running; create an lw::World first");
    return *g_current;
}
World* World::currentOrNull() { return g_current; }

// ---- objects -----------------------------------------------------------------

Object* World::newObject(std::string name) {
    auto* o = new Object(*this, std::move(name));
    // The serial does two jobs: it tells a stale handle from a live one, and it gives the creation
    // order by which the frame lists are sorted.
    o->serial_ = g_nextSerial++;
    o->handle_ = objects_.add(o, o->serial_);
    ++objectCount_;
    return o;
}

Object* World::createObject(std::string name, Object* parent) {
    Object* o = newObject(std::move(name));
    commit(o, parent);
    return o;
}

Object* World::stageObject(std::string name) { return newObject(std::move(name)); }

// Only builds and links the component. No hook runs, and enabled is merely stored until
// refreshActive() reaches the object after commit().
Component* World::stageComponent(Object& o, const ComponentType& type, bool enabled) {
    std::unique_ptr<Component> c = type.factory();
    c->object_ = &o;
    c->type_ = &type;
    c->enabled_ = enabled;
    c->serial_ = g_nextSerial++;
    c->handle_ = components_.add(c.get(), c->serial_);
    Component* raw = c.get();
    o.components_.push_back(std::move(c));
    return raw;
}

// Frees a staged tree without running component hooks, as none of its create hooks have run. The
// root must not be in a parent's child list, because nothing here takes it out of one.
void World::unstage(Object* root) {
    assert(!root->registered_ && "World::unstage: object is already in the scene");
    for (Object* c : root->children_) {
        c->parent_ = nullptr;
        unstage(c);
    }
    root->children_.clear();
    for (auto& c : root->components_) components_.remove(c->handle_);
    objects_.remove(root->handle_);
    --objectCount_;
    delete root;
}

void World::attachStaged(Object* root, Object* parent) {
    // The whole tree must be marked registered before refreshActive(), since an unregistered
    // object counts as inactive and its children would stay off with it.
    std::vector<Object*> stack{root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->registered_ = true;
        for (Object* c : o->children_) stack.push_back(c);
    }
    root->parent_ = parent;
    root->transform().markChanged();
    if (parent)
        parent->children_.push_back(root);
    else
        roots_.push_back(root);
}

void World::commit(Object* root, Object* parent) {
    // The whole tree is in place before any of its create and enable hooks run.
    attachStaged(root, parent);
    refreshActive(root);
}

Object* World::instantiate(const Template& t, Object* parent) {
    std::string error;
    Object* root = SceneLoader::stageTemplate(*this, t, &error);
    // Failure is logged and returns null, so callers must check the result.
    if (!root) {
        Log::error("scene", error);
        return nullptr;
    }
    commit(root, parent);
    return root;
}

Object* World::instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                           Object* parent) {
    std::string error;
    Object* root = SceneLoader::stageTemplate(*this, t, &error);
    if (!root) {
        Log::error("scene", error);
        return nullptr;
    }
    // Placed in world space before it goes into the scene, so its create and
    // enable hooks already see it where it belongs.
    root->parent_ = parent;
    // The parent link is borrowed, without an entry in the parent's child list, so that the
    // setters convert to the right local values. With an unrotated, unscaled parent at (10,0,0),
    // position (12,0,0) is stored as (2,0,0). The link is then cleared and commit() makes the real
    // one. Scale stays as the template set it.
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
    root->parent_ = nullptr;
    commit(root, parent);
    return root;
}

void World::attach(Object* o, Object* parent, bool keepWorld) {
    // World values must be read before detach() cuts the object off from its old ancestors.
    const glm::vec3 pos = o->transform().position();
    const glm::quat rot = o->transform().rotation();
    const glm::vec3 scale = o->transform().lossyScale();
    detach(o);
    o->parent_ = parent;
    o->transform().markChanged(); // new ancestors, so a new world placement
    if (parent)
        parent->children_.push_back(o);
    else
        roots_.push_back(o);
    // Without keepWorld the local values stay as they are, so the object takes up the same
    // placement relative to its new parent.
    if (keepWorld) {
        o->transform().setPosition(pos);
        o->transform().setRotation(rot);
        const glm::vec3 ps = parent ? parent->transform().lossyScale() : glm::vec3(1.0f);
        // World scale 4 under a parent of scale 2 becomes local scale 2. A parent axis of zero
        // cannot be divided by, so the world value is kept for it.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        o->transform().setLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    }
    // The new parent may be active where the old one was not, or the reverse; this runs the hooks
    // that follow from that.
    refreshActive(o);
}

// Only unlinks. Activity and the world stamp are left to the caller, and the remaining siblings
// keep their order.
void World::detach(Object* o) {
    auto& list = o->parent_ ? o->parent_->children_ : roots_;
    auto it = std::find(list.begin(), list.end(), o);
    if (it != list.end()) list.erase(it);
    o->parent_ = nullptr;
}

void World::keepAcrossLoads(Object* o) {
    // loadSceneNow() looks at the flag on roots only, so a child has to be moved to the top to be
    // kept.
    if (o->parent_) o->setParent(nullptr, true);
    o->persistent_ = true;
}

void World::destroy(Object* o, float delay) {
    if (!o) return;
    if (delay > 0) {
        // Held by handle because the object may be gone by then. A delay of 2 asked for at time 10
        // falls due at the end of the first frame whose time is 12 or more.
        timedDestroy_.push_back({o->handle_, clock_.time + delay});
        return;
    }
    // Keeps a second request from queueing the object twice. Until the end of the frame it stays
    // in the scene, but the searches below pass over it.
    if (o->destroyPending_) return;
    o->destroyPending_ = true;
    pendingDestroy_.push_back(o);
}

Object* World::find(std::string_view path) const {
    // "A/B/C" picks a root named A and asks it for "B/C". If that root has no such descendant, the
    // next root named A is tried.
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Object* r : roots_) {
        if (r->name_ != first || r->destroyPending_) continue;
        if (slash == std::string_view::npos) return r;
        if (Object* o = r->find(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

namespace {
// Goes depth first, an object before its children, so the first match in tree order wins. An
// object waiting for destruction is passed over, but its children are still searched.
Object* findTagIn(Object* o, std::string_view tag) {
    if (o->activeInScene() && o->tag() == tag && !o->destroyPending()) return o;
    for (Object* c : o->children())
        if (Object* f = findTagIn(c, tag)) return f;
    return nullptr;
}
void findAllTagIn(Object* o, std::string_view tag, std::vector<Object*>& out) {
    if (o->activeInScene() && o->tag() == tag && !o->destroyPending()) out.push_back(o);
    for (Object* c : o->children()) findAllTagIn(c, tag, out);
}
} // namespace

Object* World::findWithTag(std::string_view tag) const {
    for (Object* r : roots_)
        if (Object* f = findTagIn(r, tag)) return f;
    return nullptr;
}

std::vector<Object*> World::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (Object* r : roots_) findAllTagIn(r, tag, out);
    return out;
}

// ---- activation ----------------------------------------------------------------

void World::collectActiveChanges(Object* o, std::vector<Object*>& changed) {
    const bool parentActive = o->parent_ ? o->parent_->activeInScene_ : true;
    // A root counts as having an active parent. Clearing registered_ makes this false whatever
    // activeSelf_ says, which is how destroyNow() switches a tree off.
    const bool active = o->registered_ && o->activeSelf_ && parentActive;
    // A child's flag follows only from its parent's, so an unchanged object
    // leaves its whole tree unchanged.
    if (active == o->activeInScene_) return;
    // Set before going down, because each child reads its parent's flag.
    o->activeInScene_ = active;
    changed.push_back(o);
    for (Object* c : o->children_) collectActiveChanges(c, changed);
}

void World::refreshActive(Object* o) { refreshActive(std::vector<Object*>{o}); }

void World::refreshActive(const std::vector<Object*>& tops) {
    // Every flag first, hooks after: an enable hook sees the whole tree (or the
    // whole new scene) already active, whatever object it happens to sit on.
    std::vector<Object*> changed;
    for (Object* t : tops) collectActiveChanges(t, changed);
    // A hook may free objects later in the list, so they are looked up again by handle just before
    // use.
    std::vector<Handle> handles;
    handles.reserve(changed.size());
    for (Object* o : changed) handles.push_back(o->handle_);
    for (const Handle& h : handles) {
        Object* o = resolve(h);
        if (!o) continue;
        // Index loops: hooks may add components; a hook may also switch the
        // object again, in which case that nested switch has run its hooks.
        if (o->activeInScene_) {
            for (size_t i = 0; i < o->components_.size() && o->activeInScene_; ++i)
                activateComponent(o->components_[i].get());
        } else {
            for (size_t i = 0; i < o->components_.size() && !o->activeInScene_; ++i) {
                Component* c = o->components_[i].get();
                // Sequences depend on the object being active, not on the component being enabled,
                // so they are stopped here even for a component that is not live.
                // deactivateComponent() by itself leaves them running.
                stopSequencesOf(c);
                deactivateComponent(c);
            }
        }
    }
}

void World::activateComponent(Component* c) {
    if (c->destroyed_) return;
    // The create hook runs once, the first time the object becomes active, even for a disabled
    // component.
    if (!c->created_) {
        c->created_ = true;
        c->onCreate();
    }
    // Checked after onCreate() because that hook may have disabled or destroyed the component,
    // switched its object off, or already made it live.
    if (c->enabled_ && !c->live_ && c->object_->activeInScene_ && !c->destroyed_) {
        c->live_ = true;
        // Listed before the hook runs, so that if onEnable() switches the component off again,
        // componentLeftLive() finds the slot to blank.
        componentBecameLive(c);
        c->onEnable();
        if (c->live_) queueStart(c);
    }
}

void World::deactivateComponent(Component* c) {
    // Pairs the hooks: onDisable() runs only for a component that had become live.
    if (!c->live_) return;
    c->live_ = false;
    componentLeftLive(c);
    c->onDisable();
}

void World::queueStart(Component* c) {
    // onFirstFrame() runs once in a component's life, so enabling it again later does not queue it
    // again.
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    startQueue_.push_back(c);
}

void World::componentBecameLive(Component* c) {
    auto add = [&](std::vector<Component*>& list, int& index) {
        if (!list.empty() && list.back()) {
            const Component* last = list.back();
            const uint64_t lo = last->object_->serial_, co = c->object_->serial_;
            // Compares object serial first, then component serial, as compactLists() does. If the
            // last entry belongs to object 9 and the new one to object 5, a sort is asked for.
            if (co < lo || (co == lo && c->serial_ < last->serial_)) listsNeedSort_ = true;
        }
        // The component remembers its slot so that leaving the list needs no search.
        index = int(list.size());
        list.push_back(c);
    };
    if (c->type_->hasFrame) add(frameList_, c->frameIndex_);
    if (c->type_->hasLateFrame) add(lateList_, c->lateIndex_);
}

// Slots are blanked, not erased, so the loops in frame() can go on by index while hooks switch
// components off. An index of -1 means not listed, which makes a second call, such as the one from
// freeObject(), do nothing.
void World::componentLeftLive(Component* c) {
    if (c->frameIndex_ >= 0) {
        frameList_[size_t(c->frameIndex_)] = nullptr;
        c->frameIndex_ = -1;
        listsHaveHoles_ = true;
    }
    if (c->lateIndex_ >= 0) {
        lateList_[size_t(c->lateIndex_)] = nullptr;
        c->lateIndex_ = -1;
        listsHaveHoles_ = true;
    }
}

// Moves entries and renumbers them, so it must not run while a loop is going over either list.
void World::compactLists() {
    auto tidy = [&](std::vector<Component*>& list, int Component::*index) {
        // Holes go before the sort, whose comparison reads through every pointer.
        if (listsHaveHoles_) list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        if (listsNeedSort_)
            sharedSort(list.begin(), list.end(), [](const Component* a, const Component* b) {
                if (a->object_->serial_ != b->object_->serial_) return a->object_->serial_ < b->object_->serial_;
                return a->serial_ < b->serial_;
            });
        // Positions may have shifted, and an outdated index would make componentLeftLive() blank
        // another component's slot.
        for (size_t i = 0; i < list.size(); ++i) list[i]->*index = int(i);
    };
    if (!listsHaveHoles_ && !listsNeedSort_) return;
    tidy(frameList_, &Component::frameIndex_);
    tidy(lateList_, &Component::lateIndex_);
    listsHaveHoles_ = listsNeedSort_ = false;
}

// ---- the frame -------------------------------------------------------------------

void World::setTimeScale(float scale) {
    if (!(scale >= 0)) scale = 0; // negative or NaN: treat as a freeze, never run time backwards
    clock_.timeScale = scale;
}

void World::frame(float realDeltaTime, const InputState* input) {
    // A hook of one world may run a frame of another, so the caller's world is put back at the
    // end.
    World* outer = g_current;
    g_current = this;

    // 1) input snapshot
    if (input) Input::setState(*input);
    // 2) clock
    clock_.advance(realDeltaTime);
    // 3) physics and trigger-enter
    for (auto& s : services_) s->beforeComponents(*this);
    // 4) first frames of components enabled since the last frame
    runStarts();
    // 5) per-frame steps in object creation order
    compactLists();
    // The count is fixed at the start, so components that hooks add during this loop are not
    // stepped in it. Each slot is read afresh because a hook may have blanked it.
    for (size_t i = 0, n = frameList_.size(); i < n; ++i) {
        Component* c = frameList_[i];
        // A component enabled after runStarts() has not had its first frame yet, so it gets no
        // step until the next frame.
        if (c && c->started_) c->onFrame();
    }
    // 6) delayed calls, then sequences
    runDelayedCalls();
    runSequences();
    // 7) late steps
    for (size_t i = 0, n = lateList_.size(); i < n; ++i) {
        Component* c = lateList_[i];
        if (c && c->started_) c->onLateFrame();
    }
    // 8) animations, 9) the finished frame to sound and picture
    for (auto& s : services_) s->animate(*this);
    // A separate pass, so every service has finished animate() before any of them finishes the
    // frame.
    for (auto& s : services_) s->finishFrame(*this);
    // 10) end of frame
    endOfFrame();

    g_current = outer;
}

void World::runStarts() {
    std::vector<Component*> queue;
    // Taking the queue away first means that components enabled by these hooks land in a new queue
    // and start next frame.
    queue.swap(startQueue_);
    for (Component* c : queue) {
        if (!c) continue; // freed before its first frame (freeObject blanks its entry)
        // Cleared even if the component is then skipped, so one switched off before its first
        // frame can be queued again when it is next enabled.
        c->startQueued_ = false;
        if (c->destroyed_ || !c->live_ || c->started_) continue;
        c->started_ = true;
        c->onFirstFrame();
    }
}

void World::invoke(Component* c, std::string_view op, float delay, float interval, TimeMode mode) {
    // The name is looked up once here, and the entry keeps the operation found. An unknown name
    // stops at the assert where asserts are on; otherwise it is logged and nothing is scheduled.
    const MessageInfo* m = c->type().message(op);
    assert(m && "invoke: the operation is not declared; add t.message(\"Name\", &T::Name) to declare()");
    if (!m) {
        Log::error("core", std::string("invoke: ") + c->type().name + " has no operation " + std::string(op));
        return;
    }
    auto call = std::make_unique<DelayedCall>();
    call->component = c->handle_;
    call->op = m;
    // A negative delay counts as zero. Delayed calls run after the per-frame steps, so a zero
    // delay asked for in onFrame() falls due in the same frame.
    call->due = clock_.now(mode) + std::max(0.0f, delay);
    call->interval = interval;
    call->mode = mode;
    call->order = nextCallOrder_++;
    delayed_.push_back(std::move(call));
}

// An empty op matches every call of the component. Entries are only flagged, since this may be
// called from an operation that runDelayedCalls() is running.
void World::cancelInvoke(const Component* c, std::string_view op) {
    for (auto& d : delayed_)
        if (d->component == c->handle_ && (op.empty() || d->op->name == op)) d->cancelled = true;
}

bool World::isInvoking(const Component* c, std::string_view op) const {
    for (const auto& d : delayed_)
        if (!d->cancelled && d->component == c->handle_ && (op.empty() || d->op->name == op)) return true;
    return false;
}

void World::runDelayedCalls() {
    // Calls scheduled while these run wait for a later frame.
    std::vector<DelayedCall*> due;
    for (auto& d : delayed_)
        if (!d->cancelled && clock_.now(d->mode) >= d->due) due.push_back(d.get());
    // Runs in order of due time, not of scheduling, when several fall due in one frame.
    sharedSort(due.begin(), due.end(), [](const DelayedCall* a, const DelayedCall* b) {
        return a->due != b->due ? a->due < b->due : a->order < b->order;
    });
    for (DelayedCall* d : due) {
        // An earlier call in this pass may have cancelled this one.
        if (d->cancelled) continue;
        Component* c = components_.get(d->component);
        if (!c || c->destroyed_) {
            d->cancelled = true;
            continue;
        }
        // Settled before the call so that the operation can cancel or reschedule itself. With due
        // 1.0 and interval 0.5, a clock of 1.2 gives 1.5 next; a clock of 3.0 gives 3.0, so a long
        // frame does not cause a burst of catch-up calls and at most one runs per frame.
        if (d->interval < 0)
            d->cancelled = true;
        else
            d->due = std::max(d->due + d->interval, clock_.now(d->mode));
        d->op->call(*c, {});
    }
    // The one place where single entries are erased, once no pointer from the due list is needed
    // any more.
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](const auto& d) { return d->cancelled; }),
                   delayed_.end());
}

uint64_t World::startSequence(Component* c, Sequence s) {
    // An empty sequence, like one refused below, gives 0 and adds no entry.
    if (!s.valid()) return 0;
    if (!c->object_->activeInScene_ || c->destroyed_) {
        Log::warning("core", "startSequence: " + c->object_->path() + " is inactive; the sequence does not run");
        return 0;
    }
    auto rs = std::make_unique<RunningSequence>();
    rs->component = c->handle_;
    // The entry takes over the coroutine frame from s and from here on is what frees it.
    rs->coroutine = s.release();
    rs->id = nextSequenceId_++;
    RunningSequence* raw = rs.get();
    sequences_.push_back(std::move(rs));
    // Run at once up to the first wait.
    RunningSequence* outer = runningSequence_;
    // Marks the frame that is executing, so the cleanup code does not destroy it under itself. The
    // outer value is restored because one sequence can start another.
    runningSequence_ = raw;
    raw->coroutine.resume();
    runningSequence_ = outer;
    if (raw->coroutine.done()) raw->finished = true;
    // An exception from inside the coroutine is kept in its promise and passed on to the caller
    // here. The entry is marked finished first, because the throw leaves at once and it must not
    // be resumed.
    if (auto err = raw->coroutine.promise().error) {
        raw->finished = true;
        std::rethrow_exception(err);
    }
    return raw->id;
}

// Both the id and the component must match, so a component cannot stop another's sequence. The
// frame is freed later, as it may be the one running now.
void World::stopSequence(const Component* c, uint64_t id) {
    for (auto& rs : sequences_)
        if (rs->id == id && rs->component == c->handle_) rs->stopped = true;
}

void World::stopSequencesOf(const Component* c) {
    for (auto& rs : sequences_)
        if (rs->component == c->handle_) rs->stopped = true;
}

void World::runSequences() {
    // Sequences started during this pass have already run up to their first wait, and the fixed
    // count leaves them for the next frame.
    for (size_t i = 0, n = sequences_.size(); i < n; ++i) {
        RunningSequence* rs = sequences_[i].get();
        if (rs->stopped || rs->finished) continue;
        const auto& p = rs->coroutine.promise();
        if (p.suspendedFrame >= clock_.frameCount) continue; // suspended this very frame
        // Time is the only wait tested here; any other kind resumes on the first frame after it
        // was suspended.
        if (p.wait == Sequence::Wait::Time && clock_.now(p.mode) < p.until) continue;
        Component* c = components_.get(rs->component);
        // A disabled component's sequence goes on as long as its object is active.
        if (!c || c->destroyed_ || !c->object_->activeInScene_) {
            rs->stopped = true;
            continue;
        }
        RunningSequence* outer = runningSequence_;
        runningSequence_ = rs;
        rs->coroutine.resume();
        runningSequence_ = outer;
        if (rs->coroutine.done()) rs->finished = true;
        if (auto err = rs->coroutine.promise().error) {
            rs->finished = true;
            std::rethrow_exception(err);
        }
    }
    // Free what ended, unless it is running right now (a sequence that stopped itself).
    auto done = [&](const std::unique_ptr<RunningSequence>& rs) {
        if (rs.get() == runningSequence_) return false;
        if (!(rs->stopped || rs->finished)) return false;
        // Has to happen before the entry is erased, which would lose the only handle to the frame.
        rs->coroutine.destroy();
        return true;
    };
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), done), sequences_.end());
}

// ---- end of frame, destruction, scenes ---------------------------------------------

void World::endOfFrame() {
    if (!timedDestroy_.empty()) {
        std::vector<TimedDestroy> keep;
        for (const auto& t : timedDestroy_) {
            if (clock_.time >= t.at) {
                // With no delay this just adds to pendingDestroy_, so the object goes in the loop
                // below, in this same frame.
                if (Object* o = resolve(t.object)) destroy(o);
            } else {
                keep.push_back(t);
            }
        }
        timedDestroy_.swap(keep);
    }
    // Destroy hooks may destroy more; keep going until the list is empty.
    while (!pendingDestroy_.empty()) {
        std::vector<Handle> batch;
        // Destroying one object frees its children too, and they may be in the same batch; their
        // handles then resolve to null, where pointers would dangle.
        for (Object* o : pendingDestroy_) batch.push_back(o->handle_);
        // Emptied before any hook runs, so what the hooks queue forms the next batch.
        pendingDestroy_.clear();
        for (const Handle& h : batch)
            if (Object* o = resolve(h)) destroyNow(o);
    }
    if (pendingScene_) {
        const std::string name = *pendingScene_;
        // Cleared before loading, so that a scene asked for by the new scene's own hooks is kept
        // for the next end of frame.
        pendingScene_.reset();
        loadSceneNow(name);
    }
    compactLists();
}

void World::destroyNow(Object* o) {
    const Handle self = o->handle_;
    // Switch the tree off (disable hooks), then destroy hooks, then free.
    o->registered_ = false;
    refreshActive(o);
    // A disable hook may already have brought about the object's destruction.
    if (!resolve(self)) return;
    // Collected after the disable hooks, which may have changed the tree. The vector grows while
    // it is walked by index, so parents come before their children.
    std::vector<Object*> tree{o};
    for (size_t i = 0; i < tree.size(); ++i) {
        tree[i]->registered_ = false;
        for (Object* c : tree[i]->children_) tree.push_back(c);
    }
    for (Object* t : tree)
        for (size_t i = 0; i < t->components_.size(); ++i) {
            Component* c = t->components_[i].get();
            if (c->destroyed_) continue;
            // Set before the hook so that it cannot run twice, and so that activateComponent()
            // turns the component away from now on.
            c->destroyed_ = true;
            // A component whose object was never active had no create hook, so it gets no destroy
            // hook either.
            if (c->created_) c->onDestroy();
        }
    // Services are told after all destroy hooks and before anything is freed, so every object of
    // the tree can still be read.
    for (Object* t : tree)
        for (auto& s : services_) s->objectDestroyed(*t);
    detach(o);
    freeObject(o);
}

// Frees children first, and clears each reference this world holds to the object's components
// before they are deleted with it. Runs no component hooks; destroyNow() has called them by then.
void World::freeObject(Object* o) {
    for (Object* c : o->children_) {
        c->parent_ = nullptr;
        freeObject(c);
    }
    o->children_.clear();
    for (auto& c : o->components_) {
        Component* comp = c.get();
        componentLeftLive(comp);
        // Flagged and not erased, because runDelayedCalls() may be holding pointers to these
        // entries.
        for (auto& d : delayed_)
            if (d->component == comp->handle_) d->cancelled = true;
        for (auto& rs : sequences_)
            if (rs->component == comp->handle_) rs->stopped = true;
        // Blanked in place; runStarts() skips null entries.
        if (comp->startQueued_) std::replace(startQueue_.begin(), startQueue_.end(), comp, static_cast<Component*>(nullptr));
        components_.remove(comp->handle_);
    }
    // Coroutine frames of this object's components go before the components do.
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                    [&](const std::unique_ptr<RunningSequence>& rs) {
                                        // The sequence running now cannot be destroyed while its
                                        // code is on the stack; it stays marked as stopped, and
                                        // runSequences() frees it later.
                                        if (rs.get() == runningSequence_ || !rs->stopped) return false;
                                        // A component that still resolves is not being freed here,
                                        // so its stopped sequence is left to runSequences().
                                        if (components_.get(rs->component)) return false;
                                        rs->coroutine.destroy();
                                        return true;
                                    }),
                     sequences_.end());
    // This list holds plain pointers, so the object must leave it before being deleted.
    std::erase(pendingDestroy_, o);
    objects_.remove(o->handle_);
    --objectCount_;
    delete o;
}

// Only notes the name; the load happens at the end of the frame. A later request in the same frame
// replaces it.
void World::loadScene(std::string_view name) { pendingScene_ = std::string(name); }

void World::loadScene(int buildIndex) {
    // A bad number is logged and leaves any earlier request standing.
    if (!content_ || buildIndex < 0 || size_t(buildIndex) >= content_->buildList().size()) {
        Log::error("scene", "loadScene: no scene with build number " + std::to_string(buildIndex));
        return;
    }
    pendingScene_ = content_->buildList()[size_t(buildIndex)];
}

// Finds the current scene's place in the build list by name. Gives -1 with no content or for a
// scene that is not listed.
int World::sceneBuildIndex() const {
    if (!content_) return -1;
    const auto& list = content_->buildList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == sceneName_) return int(i);
    return -1;
}

bool World::loadSceneNow(std::string_view name, std::string* errorOut) {
    World* outer = g_current;
    g_current = this;
    std::string error;
    std::vector<Object*> staged;
    // The new scene is staged in full before the old one is touched, so a failed load leaves the
    // old scene running and only reports the error.
    const bool ok = content_ && SceneLoader::stageScene(*this, *content_, name, &staged, &error);
    if (!ok) {
        if (!content_) error = "no content to load scene \"" + std::string(name) + "\" from";
        lastLoadError_ = error;
        Log::error("scene", error);
        if (errorOut) *errorOut = error;
        g_current = outer;
        return false;
    }
    // Leave the old scene: everything not kept across loads goes.
    const std::vector<Object*> old = roots_;
    // Walks a copy of the roots, because destroyNow() takes each one out of roots_.
    for (Object* r : old)
        if (!r->persistent_ && resolve(r->handle_)) destroyNow(r);
    // Changed between the two scenes' hooks: the old scene's destroy hooks still see the old name,
    // the new scene's create hooks the new one.
    sceneName_ = std::string(name);
    ++sceneLoads_;
    lastLoadError_.clear();
    // Every root of the new scene is in place and active before the first hook runs.
    for (Object* r : staged) attachStaged(r, nullptr);
    refreshActive(staged);
    g_current = outer;
    return true;
}

// Offers the hit to each live component whose type handles it. The index loop allows handlers to
// add components.
void World::deliverTriggerEnter(Object& target, Collider& other) {
    const Handle self = target.handle_;
    for (size_t i = 0; i < target.components_.size(); ++i) {
        Component* c = target.components_[i].get();
        if (c->live_ && !c->destroyed_ && c->type_->hasTriggerEnter) c->onTriggerEnter(other);
        // The handler may have ended the target itself, and then its component list must not be
        // read again.
        if (!resolve(self)) return;
    }
}

std::vector<WorldServiceRegistry::Factory>& WorldServiceRegistry::factories() {
    // Built on the first call, so it can be filled during static initialization whatever order the
    // source files are initialized in.
    static std::vector<Factory> list;
    return list;
}

} // namespace lw
