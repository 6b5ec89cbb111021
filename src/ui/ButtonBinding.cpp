#include "ui/ButtonBinding.h"

#include "ui/ClickEventManager.h"

LW_REGISTER_COMPONENT(ButtonBinding);

void ButtonBinding::Click() {
    lw::Log::info("ui", object().name());
    lw::Object* o = target.get();
    if (!o || operation.empty()) {
        lw::Log::error("ui", "button \"" + object().path() + "\" is bound to no target operation");
        return;
    }
    if (takeLock) ClickEventManager::TakeClickLock();
    o->sendMessage(operation, argument);
}
