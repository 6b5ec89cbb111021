/*
 * Places an element on its canvas page in reference units, then scales that rectangle to screen
 * pixels. Without a canvas above it, the default page size and scale mode apply.
 */
#include "platform/gui/CanvasElement.h"

#include <cmath>

namespace lw {

Canvas* CanvasElement::canvas() const { return getInParent<Canvas>(); }

float CanvasElement::scaleFactor(float screenWidth, float screenHeight) const {
    const Canvas* c = canvas();
    return c ? c->scaleFactor(screenWidth, screenHeight)
             : Canvas::scaleFactor(Canvas::defaultReferenceSize, Canvas::defaultScaleMode, screenWidth, screenHeight);
}

glm::vec2 CanvasElement::relativeScale() const {
    glm::vec2 s(transform().lossyScale());
    if (const Canvas* c = canvas()) {
        const glm::vec2 cs(c->transform().lossyScale());
        // Dividing out the canvas's own scale leaves only what lies below it: -3 under a canvas at
        // 2 gives -1.5, so mirrored and 1.5 times as wide. A zero canvas scale yields zero size.
        s.x = cs.x != 0.0f ? s.x / cs.x : 0.0f;
        s.y = cs.y != 0.0f ? s.y / cs.y : 0.0f;
    }
    return s;
}

glm::bvec2 CanvasElement::mirrored() const {
    const glm::vec2 s = relativeScale();
    return {s.x < 0.0f, s.y < 0.0f};
}

Rect CanvasElement::canvasRect(float screenWidth, float screenHeight) const {
    const Canvas* c = canvas();
    const float k = scaleFactor(screenWidth, screenHeight);
    const glm::vec2 page = k > 0.0f ? glm::vec2(screenWidth, screenHeight) / k : glm::vec2(0.0f);
    glm::vec2 offset(transform().position());
    if (c) offset -= glm::vec2(c->transform().position());
    // With anchor (0.5, 1) on an 800 x 1280 page and offset (0, -100), the point is (400, 1180); a
    // 200 x 80 element with a centred pivot then starts at (300, 1140).
    const glm::vec2 point = anchor * page + offset;
    const glm::vec2 s = relativeScale();
    const glm::vec2 sz(size.x * std::abs(s.x), size.y * std::abs(s.y));
    return {point.x - pivot.x * sz.x, point.y - pivot.y * sz.y, sz.x, sz.y};
}

Rect CanvasElement::screenRect(float screenWidth, float screenHeight) const {
    const float k = scaleFactor(screenWidth, screenHeight);
    const Rect r = canvasRect(screenWidth, screenHeight);
    return {r.x * k, r.y * k, r.width * k, r.height * k};
}

} // namespace lw
