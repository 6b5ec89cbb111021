#pragma once
// Finding scene objects by name alone, the way the screen buttons and the
// command table reach the fixed objects of a scene ("GUIClickEvents",
// "AudioEffect") wherever the scene puts them.
#include "platform/core/Engine.h"

#include <string_view>

namespace laneway_ui {

// The first object active in the scene with that name, roots in order and each
// object before its children; null when there is none.
lw::Object* findActiveByName(const lw::World& world, std::string_view name);

} // namespace laneway_ui
