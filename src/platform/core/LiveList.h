#pragma once
// The components of one type that are live (enabled on an active object) in
// one world, in the order they became live. Each world keeps its own lists,
// so a renderer or a camera lookup walks only its world's components, and a
// world that goes away takes its lists with it.
//
//   void Camera::onEnable() { LiveList<Camera>::add(this); }
//   void Camera::onDisable() { LiveList<Camera>::remove(this); }
//   for (Camera* c : LiveList<Camera>::of(world)) ...
#include "platform/core/World.h"

#include <algorithm>
#include <vector>

namespace lw {

template <class T>
class LiveList {
public:
    static void add(T* c) { c->world().template liveItems<T>().push_back(c); }
    static void remove(T* c) { std::erase(c->world().template liveItems<T>(), c); }
    // The list itself: a hook run while walking it must not enable or
    // disable a component of this type (copy the list first if it may).
    static const std::vector<T*>& of(const World& world) { return world.liveItems<T>(); }
};

} // namespace lw
