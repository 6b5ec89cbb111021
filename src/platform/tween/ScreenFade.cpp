#include "platform/tween/ScreenFade.h"

#include "platform/core/FieldTraits.h"

namespace lw {

LW_REGISTER_COMPONENT(ScreenFade);

void ScreenFade::declare(TypeBuilder<ScreenFade>& t) {
    LW_FIELD(t, color);
    LW_FIELD(t, opacity);
}

namespace {
// A checked reference: it reads as empty once the layer's scene is gone.
Ref<ScreenFade> g_current;
} // namespace

ScreenFade* ScreenFade::current() { return g_current.get(); }

ScreenFade& ScreenFade::ensure() {
    if (ScreenFade* f = current()) return *f;
    return *World::current().createObject("ScreenFade")->add<ScreenFade>();
}

void ScreenFade::onEnable() {
    if (!g_current) g_current = this;
}

void ScreenFade::onDisable() {
    if (g_current.get() == this) g_current = nullptr;
}

} // namespace lw
