/*
 * Mirrors one label's text, font size and visibility onto another.
 */
#include "ui/LabelShadow.h"

#include "platform/core/FieldTraits.h"

LW_REGISTER_COMPONENT(LabelShadow);

void LabelShadow::declare(lw::TypeBuilder<LabelShadow>& t) {
    LW_FIELD(t, source);
}

void LabelShadow::onLateFrame() {
    lw::UILabel* own = object().get<lw::UILabel>();
    const lw::UILabel* from = source.get();
    if (!own || !from) return;
    if (own->text != from->text) own->setText(from->text);
    own->fontSize = from->fontSize;
    // Only the label is switched, so this component keeps running and can show it again.
    own->setEnabled(from->isActiveAndEnabled());
}
