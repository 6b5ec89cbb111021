#pragma once
// A scene object: name, tag, layer, own active flag, ordered children, a
// transform and its components. Active in the scene = own flag and every
// ancestor's. Objects are made and destroyed only through the World.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

class World;
class ComponentType;

class Object {
public:
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInScene() const { return activeInScene_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    int childCount() const { return int(children_.size()); }
    Object* child(int i) const { return (i >= 0 && i < childCount()) ? children_[size_t(i)] : nullptr; }
    int siblingIndex() const;
    // Re-parents; with keepWorld the world placement stays where it is.
    void setParent(Object* parent, bool keepWorld = true);
    bool isDescendantOf(const Object* other) const;
    // Finds a descendant by a "A/B/C" path of names (first match at each step).
    Object* find(std::string_view path) const;
    // "Root/Child/This" from the scene root.
    std::string path() const;

    World& world() const { return *world_; }
    Handle handle() const { return handle_; }
    uint64_t serial() const { return serial_; }
    bool persistent() const { return persistent_; }
    bool destroyPending() const { return destroyPending_; }

    // Components, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T> T* add();
    Component* add(const ComponentType& type);
    template <class T> T* get() const;
    template <class T> std::vector<T*> getAll() const;
    template <class T> T* getInParent() const;
    template <class T> T* getInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getAllInChildren(bool includeInactive = false) const;

    // Named messages: calls the operation on every component here that has it
    // (or here and on every ancestor). No receiver: nothing happens.
    void sendMessage(std::string_view operation, std::string_view argument = {});
    void sendMessageUpwards(std::string_view operation, std::string_view argument = {});

private:
    friend class World;
    friend class SceneLoader;
    Object(World& world, std::string name);

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInScene_ = false;
    bool persistent_ = false;
    bool registered_ = false; // false while staged by the scene loader
    bool destroyPending_ = false;
    Handle handle_;
    uint64_t serial_ = 0;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
};

// Handle lookup in the running world (defined with the World). The handle by
// reference: in WebAssembly a 16-byte struct by value is copied to the stack
// at every call, and every reference held in a field resolves through here.
Object* resolveObjectHandle(const Handle& h);

// A checked reference to an object, as held in fields filled from scene data.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(Object* o) { *this = o; }
    ObjectRef& operator=(Object* o) {
        handle_ = o ? o->handle() : Handle{};
        return *this;
    }
    Object* get() const { return handle_.empty() ? nullptr : resolveObjectHandle(handle_); }
    Object* operator->() const {
        Object* o = get();
        assert(o && "ObjectRef: the referenced object is missing or destroyed");
        return o;
    }
    Object& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.get() == b.get(); }
    Handle handle() const { return handle_; }

private:
    Handle handle_;
};

// ---- templates ------------------------------------------------------------

template <class T>
T* Object::get() const {
    for (const auto& c : components_)
        if (!c->destroyed_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::getAll() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->destroyed_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* Object::getInParent() const {
    for (const Object* o = this; o; o = o->parent_)
        if (T* t = o->get<T>()) return t;
    return nullptr;
}

template <class T>
T* Object::getInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInScene_) return nullptr;
    if (T* t = get<T>()) return t;
    for (Object* c : children_)
        if (T* t = c->getInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::getAllInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInScene_) return out;
    for (T* t : getAll<T>()) out.push_back(t);
    for (Object* c : children_)
        for (T* t : c->getAllInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* Component::get() const { return object_->get<T>(); }
template <class T>
T* Component::getInParent() const { return object_->getInParent<T>(); }
template <class T>
T* Component::getInChildren(bool includeInactive) const { return object_->getInChildren<T>(includeInactive); }

} // namespace lw
