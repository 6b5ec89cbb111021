#include "progress/SendOnStart.h"

LW_REGISTER_COMPONENT(SendOnStart);

void SendOnStart::onFirstFrame() {
    lw::Object* t = target.get();
    if (!t || operation.empty()) {
        lw::Log::error("progress", "SendOnStart on \"" + object().path() + "\" has no target or no operation");
        return;
    }
    t->sendMessage(operation, argument);
}
