#include "ui/LabelShadow.h"

LW_REGISTER_COMPONENT(LabelShadow);

void LabelShadow::onLateFrame() {
    lw::UILabel* own = object().get<lw::UILabel>();
    const lw::UILabel* from = source.get();
    if (!own || !from) return;
    if (own->text != from->text) own->setText(from->text);
    own->fontSize = from->fontSize;
    own->setEnabled(from->isActiveAndEnabled());
}
