/*
 * Logs the clicked object's name before checking the binding, so a misbound button is still named;
 * Click itself never reads takeLock, which GUIClickEvent handles before calling it.
 */
#include "ui/ButtonBinding.h"

#include "platform/core/FieldTraits.h"

LW_REGISTER_COMPONENT(ButtonBinding);

void ButtonBinding::declare(lw::TypeBuilder<ButtonBinding>& t) {
    LW_FIELD(t, target);
    LW_FIELD(t, operation);
    LW_FIELD(t, argument);
    LW_FIELD(t, takeLock);
    t.message("Click", &ButtonBinding::Click);
}

void ButtonBinding::Click() {
    lw::Log::info("ui", object().name());
    lw::Object* o = target.get();
    if (!o || operation.empty()) {
        lw::Log::error("ui", "button \"" + object().path() + "\" is bound to no target operation");
        return;
    }
    o->sendMessage(operation, argument);
}
