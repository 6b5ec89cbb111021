/*
 * Works out the single factor that scales a reference page to a screen, and collects the elements
 * and buttons that belong to one canvas. Sizes come from the screen size passed in and lists from
 * a fresh walk of the object tree, so nothing is cached between calls.
 */
#include "platform/gui/Canvas.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/InsertionSort.h"
#include "platform/gui/CanvasButton.h"
#include "platform/gui/CanvasElement.h"

#include <algorithm>

namespace lw {

LW_REGISTER_COMPONENT(Canvas);

void Canvas::declare(TypeBuilder<Canvas>& t) {
    LW_FIELD(t, referenceSize);
    LW_FIELD(t, scaleMode);
    LW_FIELD(t, sortOrder);
}

float Canvas::scaleFactor(glm::vec2 reference, CanvasScaleMode mode, float screenWidth, float screenHeight) {
    // Zero marks a page without a usable size; canvasSize then returns an empty page instead of
    // dividing by it.
    if (reference.x <= 0.0f || reference.y <= 0.0f) return 0.0f;
    const float byWidth = screenWidth / reference.x, byHeight = screenHeight / reference.y;
    switch (mode) {
    case CanvasScaleMode::fitWidth: return byWidth;
    case CanvasScaleMode::fitHeight: return byHeight;
    // On a 1080 x 1920 screen, an 800 x 1280 page gives 1.35 by width and 1.5 by height; taking
    // 1.35 keeps both sides inside, and canvasSize becomes 800 x about 1422.
    case CanvasScaleMode::fitInside: return std::min(byWidth, byHeight);
    }
    return byWidth;
}

float Canvas::scaleFactor(float screenWidth, float screenHeight) const {
    return scaleFactor(referenceSize, scaleMode, screenWidth, screenHeight);
}

glm::vec2 Canvas::canvasSize(float screenWidth, float screenHeight) const {
    const float k = scaleFactor(screenWidth, screenHeight);
    return k > 0.0f ? glm::vec2(screenWidth, screenHeight) / k : glm::vec2(0.0f);
}

std::vector<CanvasElement*> Canvas::elements() const {
    std::vector<CanvasElement*> out;
    for (CanvasElement* e : object().getAllInChildren<CanvasElement>())
        if (e->canvas() == this) out.push_back(e); // a nested canvas keeps its own
    return out;
}

std::vector<CanvasButton*> Canvas::buttons() const {
    std::vector<CanvasButton*> out;
    for (CanvasButton* b : object().getAllInChildren<CanvasButton>())
        if (b->getInParent<Canvas>() == this) out.push_back(b);
    return out;
}

std::vector<Canvas*> Canvas::allActive(const World& world) {
    std::vector<Canvas*> out;
    for (Object* root : world.roots())
        for (Canvas* c : root->getAllInChildren<Canvas>()) out.push_back(c);
    insertionSort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

} // namespace lw
