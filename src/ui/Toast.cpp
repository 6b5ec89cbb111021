/*
 * Switches a panel on with a text and relies on a delayed call, made by name, to switch it off
 * again. The panel's own active state is the only record of whether a message is up.
 */
#include "ui/Toast.h"

#include "platform/core/FieldTraits.h"

LW_REGISTER_COMPONENT(Toast);

void Toast::declare(lw::TypeBuilder<Toast>& t) {
    LW_FIELD(t, panel);
    LW_FIELD(t, label);
    LW_FIELD(t, seconds);
    t.message("Show", &Toast::Show);
    t.message("Hide", &Toast::Hide);
}

void Toast::onFirstFrame() {
    if (lw::Object* p = panel.get()) p->setActive(false);
}

void Toast::Show(const std::string& text) {
    lw::Object* p = panel.get();
    if (!p) {
        lw::Log::error("ui", "message \"" + object().path() + "\" has no panel");
        return;
    }
    if (lw::UILabel* l = label.get(); l && !text.empty()) l->setText(text);
    p->setActive(true);
    // Without this, a message shown 1.5 seconds into another's 2 would vanish after 0.5.
    cancelInvoke("Hide");
    invoke("Hide", seconds, lw::TimeMode::Unscaled);
}

void Toast::Hide() {
    if (lw::Object* p = panel.get()) p->setActive(false);
}

bool Toast::showing() const {
    const lw::Object* p = panel.get();
    return p && p->activeInScene();
}
