/*
 * Turns pointer presses and releases into a named message sent to a target object. Each frame step
 * records whether a press landed here, and a release counts only if that press was held and the
 * point still passes the same hit test. Disabling the button in between drops the held press.
 */
#include "platform/gui/CanvasButton.h"

#include "platform/core/FieldTraits.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasElement.h"
#include "platform/input/Input.h"

namespace lw {

LW_REGISTER_COMPONENT(CanvasButton);

void CanvasButton::declare(TypeBuilder<CanvasButton>& t) {
    LW_FIELD(t, target);
    LW_FIELD(t, operation);
    LW_FIELD(t, argument);
    t.message("click", &CanvasButton::click);
}

CanvasElement* CanvasButton::element() const { return get<CanvasElement>(); }

bool CanvasButton::takesPoint(glm::vec2 point, float w, float h) const {
    const CanvasElement* e = element();
    if (!isActiveAndEnabled() || !e || !e->isActiveAndEnabled() || !e->contains(point, w, h)) return false;
    const Canvas* c = e->canvas();
    if (!c) return true;
    // The list is in draw order, so only buttons after this one can cover it. With A, B and C all
    // under the point, A and B each find a later hit and refuse, and C takes it. Elements without
    // a button do not block.
    bool later = false;
    for (const CanvasButton* b : c->buttons()) {
        if (b == this) {
            later = true;
            continue;
        }
        if (!later || !b->isActiveAndEnabled()) continue;
        const CanvasElement* be = b->element();
        if (be && be->isActiveAndEnabled() && be->contains(point, w, h)) return false;
    }
    return true;
}

void CanvasButton::onFrame() {
    if (!element()) {
        if (!reported_)
            Log::error("gui", "canvas button \"" + object().path() +
                                  "\": no canvas element (UIImage or UILabel) on its object; it cannot be pressed");
        reported_ = true;
        return;
    }
    const float w = float(Input::screenWidth()), h = float(Input::screenHeight());
    const glm::vec2 p = Input::pointerPosition();
    // A tap can land and lift within one frame: the press is seen first.
    if (Input::pointerPressed()) pressed_ = takesPoint(p, w, h);
    if (Input::pointerReleased()) {
        const bool click = pressed_ && takesPoint(p, w, h);
        // Cleared before the message goes out, so code run by the operation already sees pressed()
        // as false.
        pressed_ = false;
        if (click) this->click();
    }
}

void CanvasButton::click() {
    Object* t = target.get();
    if (!t) {
        Log::error("gui", "canvas button \"" + object().path() + "\": no target object for operation \"" + operation +
                              "\"");
        return;
    }
    // Checked after the target, so the error can name the object that would have received the
    // call.
    if (operation.empty()) {
        Log::error("gui", "canvas button \"" + object().path() + "\": no operation to call on \"" + t->path() + "\"");
        return;
    }
    t->sendMessage(operation, argument);
}

} // namespace lw
