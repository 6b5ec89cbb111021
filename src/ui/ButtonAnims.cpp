/*
 * Passes CallAllAnims and ReverseAll on to the children's MoveUIBase components, and switches the
 * optional backdrop's renderers on and off with the component's own activation. Both messages walk
 * _buttons, which onFirstFrame rebuilds from the direct children.
 */
#include "ui/ButtonAnims.h"

#include "platform/core/FieldTraits.h"
#include "ui/Renderers.h"

LW_REGISTER_COMPONENT(ButtonAnims);

void ButtonAnims::declare(lw::TypeBuilder<ButtonAnims>& t) {
    LW_FIELD(t, _buttons);
    LW_FIELD(t, blackScreen);
    LW_FIELD(t, _blackTexture);
    t.message("CallAllAnims", &ButtonAnims::CallAllAnims);
    t.message("ReverseAll", &ButtonAnims::ReverseAll);
}

namespace {
constexpr const char* logTag = "ui";
}

void ButtonAnims::onFirstFrame() {
    // Children added later are not part of the group.
    _buttons.clear();
    for (lw::Object* child : object().children()) {
        MoveUIBase* element = child->get<MoveUIBase>();
        if (!element)
            lw::Log::error(logTag, "button group \"" + object().path() + "\": child \"" + child->name() +
                                       "\" has no MoveUIBase; the group leaves it still");
        // A child without a MoveUIBase still gets an entry, an empty reference, so index i stays
        // child i: if the second of three lacks one, the messages reach entries 0 and 2.
        _buttons.emplace_back(element);
    }
    if (blackScreen) showBackdrop();
}

void ButtonAnims::onEnable() {
    if (blackScreen) showBackdrop();
}

void ButtonAnims::onDisable() {
    if (!blackScreen) return;
    // An empty backdrop reference is passed over silently here, while showBackdrop logs it.
    if (lw::Object* backdrop = _blackTexture.get(); backdrop && laneway_ui::anyRendererEnabled(*backdrop))
        laneway_ui::setRenderersEnabled(*backdrop, false);
}

void ButtonAnims::showBackdrop() {
    lw::Object* backdrop = _blackTexture.get();
    // A false result is taken to mean that the object has no renderer.
    if (!backdrop || !laneway_ui::setRenderersEnabled(*backdrop, true))
        lw::Log::error(logTag, "button group \"" + object().path() + "\": _blackTexture has no renderer to show");
}

// Unchecked index: i must be below _buttons.size(). Callers must test the result for null.
MoveUIBase* ButtonAnims::element(size_t i) const { return _buttons[i].get(); }

void ButtonAnims::CallAllAnims() {
    for (size_t i = 0; i < _buttons.size(); ++i)
        if (MoveUIBase* e = element(i)) e->CallStart();
}

void ButtonAnims::ReverseAll() {
    for (size_t i = 0; i < _buttons.size(); ++i)
        if (MoveUIBase* e = element(i)) e->Reverse();
}
