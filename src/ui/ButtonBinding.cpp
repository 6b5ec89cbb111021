#include "ui/ButtonBinding.h"

LW_REGISTER_COMPONENT(ButtonBinding);

void ButtonBinding::Click() {
    lw::Log::info("ui", object().name());
    lw::Object* o = target.get();
    if (!o || operation.empty()) {
        lw::Log::error("ui", "button \"" + object().path() + "\" is bound to no target operation");
        return;
    }
    o->sendMessage(operation, argument);
}
