#pragma once
// Small helpers the garage pages share for the elements their scene data
// names: a picture may be a screen image or a canvas image, a text a screen
// text or a canvas label. Scene references the data left empty are skipped, so
// a page with a missing element still works with what it has.
#include "platform/core/Engine.h"
#include "platform/gui/ScreenText.h"

#include <string>
#include <vector>

namespace laneway_garage {

// Enables or disables the picture on the object (screen image or canvas image).
void setImageEnabled(lw::Object* object, bool enabled);
// Gives the object's picture this texture.
void setPicture(lw::Object* object, const std::string& texture);
void setActive(const lw::ObjectRef& object, bool active);
void setText(const lw::Ref<lw::ScreenText>& text, const std::string& value);

// Entry i of a scene-data array, or the fallback when the data has fewer entries.
template <class T>
const T& entry(const std::vector<T>& values, int i, const T& fallback) {
    return (i >= 0 && size_t(i) < values.size()) ? values[size_t(i)] : fallback;
}

} // namespace laneway_garage
