/*
 * Finds the components that draw one object and switches or queries them as a group. The switch
 * and the query both go through renderersOf, so they agree on what counts as a renderer; children
 * are not searched.
 */
#include "ui/Renderers.h"

#include "platform/gui/ScreenImage.h"
#include "platform/gui/ScreenText.h"
#include "platform/gui/UIImage.h"
#include "platform/gui/UILabel.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace laneway_ui {

std::vector<lw::Component*> renderersOf(const lw::Object& object) {
    std::vector<lw::Component*> out;
    for (const auto& c : object.components()) {
        lw::Component* p = c.get();
        // The casts also accept classes derived from these six types.
        if (dynamic_cast<lw::MeshRenderer*>(p) || dynamic_cast<lw::SpriteRenderer*>(p) ||
            dynamic_cast<lw::ScreenImage*>(p) || dynamic_cast<lw::ScreenText*>(p) || dynamic_cast<lw::UIImage*>(p) ||
            dynamic_cast<lw::UILabel*>(p))
            out.push_back(p);
    }
    return out;
}

bool setRenderersEnabled(const lw::Object& object, bool enabled) {
    const std::vector<lw::Component*> renderers = renderersOf(object);
    for (lw::Component* r : renderers) r->setEnabled(enabled);
    // True means there was something to switch, not that its state changed.
    return !renderers.empty();
}

bool anyRendererEnabled(const lw::Object& object) {
    for (lw::Component* r : renderersOf(object))
        if (r->enabled()) return true;
    return false;
}

} // namespace laneway_ui
