#pragma once
// Makes the canvas element on its object (a UIImage, usually) pressable: a
// pointer release inside it, after a press that also landed inside it, calls
// the operation `operation` by name on `target` (a named message, with
// `argument` as its text argument). Where buttons overlap, the one drawn on top
// (later in the canvas's draw order) takes the press.
#include "platform/core/Engine.h"

#include <glm/glm.hpp>

#include <string>

namespace lw {

class CanvasElement;

class CanvasButton : public Component {
public:
    ObjectRef target;
    std::string operation;
    std::string argument;

    // A press is held (landed on this button and not yet released).
    bool pressed() const { return pressed_; }
    // Sends the operation to the target, as a click does.
    void click();
    // Whether a point (screen pixels) is on this button and no button above it.
    bool takesPoint(glm::vec2 point, float screenWidth, float screenHeight) const;
    CanvasElement* element() const;

    void onFrame() override;
    void onDisable() override { pressed_ = false; }

    static void declare(TypeBuilder<CanvasButton>& t);

private:
    bool pressed_ = false;
    bool reported_ = false; // the missing-element error is logged once
};

} // namespace lw
