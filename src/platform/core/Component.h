#pragma once
// Base of every component. The world drives it through the lifecycle:
//   create (once, first activation) -> enable (each activation) -> first frame
//   (once, at the next frame's start) -> frame / late frame -> disable (each
//   deactivation, also before destroy) -> destroy.
// Trigger-enter arrives between the physics step and the per-frame steps.
// Hooks are public so the type registry can tell at compile time which ones a
// component overrides and keep the others out of the per-frame lists.
#include "platform/core/Clock.h"
#include "platform/core/Handle.h"
#include "platform/core/Sequence.h"

#include <string>
#include <string_view>

namespace lw {

class Object;
class Transform;
class World;
class ComponentType;
class Collider;

class Component;
// Handle lookup in the running world (defined with the World).
Component* resolveComponentHandle(const Handle& h);

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Lifecycle hooks.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onFirstFrame() {}
    virtual void onFrame() {}
    virtual void onLateFrame() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    Object& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    const ComponentType& type() const { return *type_; }
    Handle handle() const { return handle_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Delayed calls of this component's own registered operations, on game time
    // unless unscaled. Dropped when the component is destroyed.
    void invoke(std::string_view operation, float delay, TimeMode mode = TimeMode::Scaled);
    void invokeRepeating(std::string_view operation, float delay, float interval,
                         TimeMode mode = TimeMode::Scaled);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();
    bool isInvoking(std::string_view operation) const;

    // Timed sequences owned by this component; they stop when its object is
    // deactivated or destroyed. The sequence runs at once up to its first wait.
    uint64_t startSequence(Sequence sequence);
    void stopSequence(uint64_t id);
    void stopSequences();

    // Component lookup on the own object.
    template <class T> T* get() const;
    template <class T> T* getInParent() const;
    template <class T> T* getInChildren(bool includeInactive = false) const;

private:
    friend class World;
    friend class Object;
    friend class SceneLoader;
    Object* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    Handle handle_;
    uint64_t serial_ = 0;
    bool enabled_ = true;
    bool created_ = false;     // create hook has run
    bool live_ = false;        // enable hook has run and disable has not
    bool started_ = false;     // first-frame hook has run
    bool startQueued_ = false;
    bool destroyed_ = false;
    int frameIndex_ = -1; // position in the world's per-frame list, -1 when absent
    int lateIndex_ = -1;
};

// A checked reference to a component of type T, as held in fields filled from
// scene data. Reads as empty once the component is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* c) { *this = c; }
    Ref& operator=(T* c);
    T* get() const;
    T* operator->() const {
        T* c = get();
        assert(c && "Ref: the referenced component is missing or destroyed");
        return c;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    Handle handle() const { return handle_; }

private:
    Handle handle_;
};

template <class T>
Ref<T>& Ref<T>::operator=(T* c) {
    handle_ = c ? static_cast<Component*>(c)->handle() : Handle{};
    return *this;
}

template <class T>
T* Ref<T>::get() const {
    return handle_.empty() ? nullptr : static_cast<T*>(resolveComponentHandle(handle_));
}

} // namespace lw
