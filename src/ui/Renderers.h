#pragma once
// What draws an object: its mesh or sprite renderer, screen image or text, or
// canvas image or label. UI effects switch these on and off instead of the
// object itself, so the component doing it keeps running.
#include "platform/core/Engine.h"

#include <vector>

namespace laneway_ui {

std::vector<lw::Component*> renderersOf(const lw::Object& object);
// Enables or disables every renderer on the object; false when it has none.
bool setRenderersEnabled(const lw::Object& object, bool enabled);
// Whether any renderer on the object is enabled.
bool anyRendererEnabled(const lw::Object& object);

} // namespace laneway_ui
