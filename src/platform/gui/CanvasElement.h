#pragma once
// What canvas labels and images share: a rectangle on the canvas page, and a
// colour (used as it is; alpha 0 invisible).
//
// The rectangle, in reference units: the anchor (fractions of the canvas, 0..1
// from its lower-left) plus the object's position relative to the canvas
// object gives the element's reference point; the pivot says which point of
// the element sits there (0, 0 lower-left, 0.5, 0.5 centre); its size is
// `size` times the object's scale relative to the canvas. Moving or scaling
// the object (tweens) moves or scales the element. Without a Canvas above it an
// element uses the default page.
#include "platform/core/Engine.h"
#include "platform/gui/Canvas.h"
#include "platform/math/Rect.h"
#include "platform/math/Tintable.h"

#include <glm/glm.hpp>

namespace lw {

class CanvasElement : public Component, public Tintable {
public:
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 size{100.0f, 100.0f};
    Color color{1, 1, 1, 1};

    // The nearest Canvas on this object or above, or null.
    Canvas* canvas() const;
    float scaleFactor(float screenWidth, float screenHeight) const;
    // In reference units on the canvas, origin lower-left.
    Rect canvasRect(float screenWidth, float screenHeight) const;
    // In screen pixels, origin bottom-left (touch space).
    Rect screenRect(float screenWidth, float screenHeight) const;
    bool contains(glm::vec2 point, float screenWidth, float screenHeight) const {
        return screenRect(screenWidth, screenHeight).contains(point);
    }
    // Mirrored by a negative scale along x / y (the drawn picture flips).
    glm::bvec2 mirrored() const;

    Color tint() const override { return color; }
    void setTint(const Color& c) override { color = c; }

protected:
    template <class T>
    static void declareElement(TypeBuilder<T>& t) {
        LW_FIELD_OF(t, CanvasElement, anchor);
        LW_FIELD_OF(t, CanvasElement, pivot);
        LW_FIELD_OF(t, CanvasElement, size).range(0, 100000);
        LW_FIELD_OF(t, CanvasElement, color);
    }
    // Position and scale of the object relative to the canvas object.
    glm::vec2 relativeScale() const;
};

} // namespace lw
