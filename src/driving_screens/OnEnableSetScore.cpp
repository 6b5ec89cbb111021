/*
 * Copies another screen text's string and font size into the text on its own object once per
 * enabling; later changes to the source show only at the next enabling.
 */
#include "driving_screens/OnEnableSetScore.h"

#include "platform/core/FieldTraits.h"

LW_REGISTER_COMPONENT(OnEnableSetScore);

void OnEnableSetScore::declare(lw::TypeBuilder<OnEnableSetScore>& t) {
    LW_FIELD(t, target);
}

void OnEnableSetScore::onEnable() {
    lw::ScreenText* own = get<lw::ScreenText>();
    const lw::ScreenText* from = target.get();
    if (!own || !from) {
        lw::Log::error("hud", "\"" + object().path() + "\": needs a screen text of its own and a target to copy");
        return;
    }
    own->fontSize = from->fontSize;
    own->text = from->text;
}
