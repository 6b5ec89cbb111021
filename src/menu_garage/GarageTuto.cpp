/*
 * Runs the pointer of the first-visit tutorial. The first frame decides whether it is due, records
 * it as shown and starts at the gold purchase; the garage controller then calls SetTuto for the
 * later steps. Each step hides the hand, moves it and leaves it to the delayed After to show it
 * again.
 */
#include "menu_garage/GarageTuto.h"

#include "menu_garage/PageElements.h"
#include "platform/core/FieldTraits.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/Tween.h"
#include "progress/StaticVariables.h"
#include "progress/ProgressRecord.h"

LW_REGISTER_COMPONENT(GarageTuto);

void GarageTuto::declare(lw::TypeBuilder<GarageTuto>& t) {
    LW_FIELD(t, finger);
    LW_FIELD(t, car1Pos);
    LW_FIELD(t, buyPos);
    LW_FIELD(t, playPos);
    LW_FIELD(t, stuntRunPos);
    LW_FIELD(t, missionPlayPos);
    LW_FIELD(t, tutoShowing);
    t.message("After", &GarageTuto::After);
}

void GarageTuto::onFirstFrame() {
    using S = StaticVariables;
    laneway_garage::setImageEnabled(finger.get(), false);
    // Only the exact text "false" starts the tutorial; any other value counts as already shown.
    if (S::garageTutoshown != "false") {
        tutoShowing = false;
        return;
    }
    // Recorded at the start, so leaving the garage early never offers it twice.
    S::garageTutoshown = "true";
    ProgressRecord::save(S::garageTutoshown);
    if (lw::Object* hand = finger.get())
        lw::Tween::scaleTo(hand, {-0.02f, -0.02f, 1.0f},
                           {.duration = 1.0f, .ease = lw::Ease::linear, .loop = lw::Loop::loop,
                            .ignoreTimeScale = true, .isLocal = true, .axes = lw::Axes::xy});
    tutoShowing = true;
    SetTuto(2);
    // SetTuto has just asked for After in 1 s; this earlier call makes the hand appear after 0.8 s
    // the first time. The second call then changes nothing.
    invoke("After", 0.8f);
}

void GarageTuto::SetTuto(int number) {
    laneway_garage::setImageEnabled(finger.get(), false);
    // Asked for before the step is looked up, so an unknown number still brings the hidden hand
    // back, at its old place.
    invoke("After", 1.0f);
    const lw::ObjectRef* place = nullptr;
    switch (number) {
    case 1: place = &car1Pos; break;
    case 2: place = &buyPos; break;
    case 3: place = &playPos; break;
    case 4: place = &stuntRunPos; break;
    case 5: place = &missionPlayPos; break;
    default: return; // other steps leave the pointer where it is
    }
    lw::Object* hand = finger.get();
    lw::Object* target = place->get();
    if (hand && target) hand->transform().setPosition(target->transform().position());
}

void GarageTuto::After() { laneway_garage::setImageEnabled(finger.get(), true); }
