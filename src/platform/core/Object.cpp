/*
 * Keeps a scene object's own state and answers questions about its place in the tree, while
 * activation, re-parenting and component staging are passed on to its World. Lookups walk the
 * parent and child pointers directly. Upward messages reuse the single-object delivery, so each
 * object on the way applies its own active check.
 */
#include "platform/core/Object.h"

#include "platform/core/ComponentType.h"
#include "platform/core/World.h"

#include <cassert>

namespace lw {

Object::Object(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
Object::~Object() = default;

void Object::setLayer(int layer) {
    assert(layer >= 0 && layer < 32 && "Object::setLayer: layers are numbered 0 to 31");
    layer_ = layer;
}

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->refreshActive(this);
}

int Object::siblingIndex() const {
    // An object without a parent takes its position from the world's root list.
    const auto& list = parent_ ? parent_->children_ : world_->roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == this) return int(i);
    return -1;
}

void Object::setParent(Object* parent, bool keepWorld) {
    if (parent == parent_) return;
    // The walk in isDescendantOf begins at the object itself, so this also rejects an object as
    // its own parent. A null parent passes both checks.
    assert((!parent || !parent->isDescendantOf(this)) && "Object::setParent: an object cannot go under itself");
    assert((!parent || &parent->world() == world_) && "Object::setParent: parent is in another world");
    world_->attach(this, parent, keepWorld);
}

bool Object::isDescendantOf(const Object* other) const {
    for (const Object* o = this; o; o = o->parent_)
        if (o == other) return true;
    return false;
}

// From A, "../B" steps to A's parent and then to its child B. Empty parts are skipped, so "/B"
// equals "B", and an empty path gives this object. The first match is final: with two children
// named B, "B/C" fails if only the second has a C.
Object* Object::find(std::string_view path) const {
    const Object* at = this;
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const Object* next = nullptr;
        if (part == "..") {
            next = at->parent_;
        } else {
            for (const Object* c : at->children_)
                if (c->name_ == part && !c->destroyPending_) {
                    next = c;
                    break;
                }
        }
        at = next;
    }
    return const_cast<Object*>(at);
}

std::string Object::path() const {
    if (!parent_) return name_;
    return parent_->path() + "/" + name_;
}

Component* Object::add(const ComponentType& type) {
    Component* c = world_->stageComponent(*this, type, true);
    if (activeInScene_) world_->activateComponent(c);
    return c;
}

void Object::sendMessage(std::string_view operation, std::string_view argument) {
    if (!activeInScene_) return;
    // Index loop: a receiver may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        // This pointer survives growth of components_ during the call, because growing moves only
        // the owning pointers.
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (const MessageInfo* m = c->type().message(operation)) m->call(*c, argument);
    }
}

void Object::sendMessageUpwards(std::string_view operation, std::string_view argument) {
    std::vector<Handle> chain;
    for (Object* o = this; o; o = o->parent_) chain.push_back(o->handle_);
    // Receivers may re-parent or destroy; walk the chain captured up front.
    for (const Handle& h : chain)
        if (Object* o = world_->resolve(h)) o->sendMessage(operation, argument);
}

} // namespace lw
