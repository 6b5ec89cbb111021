#pragma once
// The root of a canvas page. Its elements (labels, images, buttons below it)
// are authored on a reference page, 800 x 1280 by default, and drawn scaled by
// one factor per screen:
//   fitWidth   the reference width fills the screen width
//   fitHeight  the reference height fills the screen height
//   fitInside  the whole reference page fits (the smaller of the two)
// The canvas itself spans the whole screen in reference units (screen size /
// factor), so elements anchored to an edge stay on that edge on any phone.
#include "platform/core/Engine.h"

#include <glm/glm.hpp>

#include <vector>

namespace lw {

class CanvasElement;
class CanvasButton;

LW_ENUM(CanvasScaleMode, fitWidth, fitHeight, fitInside);

class Canvas : public Component {
public:
    static constexpr glm::vec2 defaultReferenceSize{800.0f, 1280.0f};
    static constexpr CanvasScaleMode defaultScaleMode = CanvasScaleMode::fitInside;

    glm::vec2 referenceSize = defaultReferenceSize;
    CanvasScaleMode scaleMode = defaultScaleMode;
    int sortOrder = 0; // canvases draw in this order, over all screen images and texts

    float scaleFactor(float screenWidth, float screenHeight) const;
    glm::vec2 canvasSize(float screenWidth, float screenHeight) const;
    static float scaleFactor(glm::vec2 reference, CanvasScaleMode mode, float screenWidth, float screenHeight);

    // Elements of this canvas active in the scene, in draw order (each object
    // before its children, siblings in order: later ones draw on top).
    std::vector<CanvasElement*> elements() const;
    std::vector<CanvasButton*> buttons() const;

    static std::vector<Canvas*> allActive(const World& world);

    static void declare(TypeBuilder<Canvas>& t);
};

} // namespace lw
