/*
 * Applies picture, visibility and text changes to page elements, doing nothing when the object or
 * component is absent.
 */
#include "menu_garage/PageElements.h"

#include "platform/gui/ScreenImage.h"
#include "platform/gui/UIImage.h"

namespace laneway_garage {

void setImageEnabled(lw::Object* object, bool enabled) {
    if (!object) return;
    // The two image kinds are tested independently, so an object carrying both has both switched.
    if (auto* image = object->get<lw::ScreenImage>()) image->setEnabled(enabled);
    if (auto* image = object->get<lw::UIImage>()) image->setEnabled(enabled);
}

void setPicture(lw::Object* object, const std::string& texture) {
    if (!object) return;
    // The same texture name goes into a differently named field of each image kind.
    if (auto* image = object->get<lw::ScreenImage>()) image->texture = texture;
    if (auto* image = object->get<lw::UIImage>()) image->picture = texture;
}

void setActive(const lw::ObjectRef& object, bool active) {
    if (lw::Object* o = object.get()) o->setActive(active);
}

void setText(const lw::Ref<lw::ScreenText>& text, const std::string& value) {
    if (lw::ScreenText* t = text.get()) t->text = value;
}

} // namespace laneway_garage
