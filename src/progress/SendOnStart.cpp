/*
 * Sends its message once, on the component's first frame; an empty target or operation is logged
 * with the object's path and nothing is sent.
 */
#include "progress/SendOnStart.h"

#include "platform/core/FieldTraits.h"

LW_REGISTER_COMPONENT(SendOnStart);

void SendOnStart::declare(lw::TypeBuilder<SendOnStart>& t) {
    LW_FIELD(t, target);
    LW_FIELD(t, operation);
    LW_FIELD(t, argument);
}

void SendOnStart::onFirstFrame() {
    lw::Object* t = target.get();
    if (!t || operation.empty()) {
        lw::Log::error("progress", "SendOnStart on \"" + object().path() + "\" has no target or no operation");
        return;
    }
    t->sendMessage(operation, argument);
}
