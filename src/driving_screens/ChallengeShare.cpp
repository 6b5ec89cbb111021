/*
 * Makes a link for a finished daily run and reports how sharing it went. Share() finds the results
 * button, attaches this component if it is not there yet, stores the link and starts the share.
 * From then on onFrame() polls the outcome and rewrites the note when it changes.
 */
#include "driving_screens/ChallengeShare.h"

#include "driving/EndlessRun.h"
#include "driving/GhostRun.h"
#include "platform/core/FieldTraits.h"
#include "platform/gui/UIImage.h"
#include "progress/ChallengeLink.h"
#include "progress/DailyRoad.h"
#include "progress/StaticVariables.h"

LW_REGISTER_COMPONENT(ChallengeShare);

namespace {
constexpr const char* logTag = "challenge";
constexpr const char* buttonPath = "Hud/EndlessResults/ChallengeFriend";

// A cancelled share gives empty text, which clears the "SHARING..." note. The failed case leaves
// the switch for the final return, which also covers values outside the list.
const char* noteOf(lw::LinkShare::Outcome o) {
    using O = lw::LinkShare::Outcome;
    switch (o) {
    case O::none:
    case O::cancelled: return "";
    case O::pending: return "SHARING...";
    case O::shared: return "LINK SHARED";
    case O::copied: return "LINK COPIED";
    case O::logged: return "LINK WRITTEN TO THE LOG";
    case O::failed: break;
    }
    return "COULD NOT SHARE THE LINK";
}
} // namespace

void ChallengeShare::declare(lw::TypeBuilder<ChallengeShare>& t) {
    LW_FIELD(t, note);
    LW_FIELD(t, link);
}

std::string ChallengeShare::LinkBase() {
    const std::string page = lw::LinkShare::pageAddress();
    return page.empty() ? "laneway:" : page;
}

bool ChallengeShare::Share(lw::World& world) {
    using S = StaticVariables;
    lw::Object* button = world.find(buttonPath);
    if (!button) {
        lw::Log::error(logTag, std::string("no ") + buttonPath + " to share from");
        return false;
    }
    // A later press reuses the component and with it the note label, so no second band is built.
    ChallengeShare* self = button->get<ChallengeShare>();
    if (!self) self = button->add<ChallengeShare>();
    const EndlessRun* run = EndlessRun::_run;
    const GhostTrack& track = GhostRun::recorded();
    // The null test on run must stay ahead of run->finished.
    if (S::selectedRoad != RoadKind::daily || !run || !run->finished || track.empty()) {
        self->setNote("NO RUN TO SEND");
        return false;
    }
    self->link = ChallengeLink::make(LinkBase(), {S::dailyDay, run->score, track});
    // Forgetting the last outcome makes a repeat of it, such as copied after copied, count as a
    // change and be written again.
    self->shown_ = lw::LinkShare::Outcome::none;
    lw::LinkShare::share(self->link, "Beat my " + std::to_string(run->score) + " on the Laneway daily road of " +
                                         DailyRoad::isoDate(S::dailyDay) + ":");
    lw::Log::info(logTag, "a challenge link of " + std::to_string(self->link.size()) + " characters");
    return true;
}

void ChallengeShare::onFrame() {
    // Until this component has a link, the shared outcome is not read, so it cannot replace the
    // "NO RUN TO SEND" note.
    const lw::LinkShare::Outcome o = link.empty() ? shown_ : lw::LinkShare::outcome();
    if (o == shown_) return;
    shown_ = o;
    setNote(noteOf(o));
}

void ChallengeShare::setNote(const std::string& text) {
    // A label already set in the field is used as it is; otherwise one is built here and kept.
    // Without a parent page the text is dropped.
    if (!note) {
        lw::Object* page = object().parent();
        if (!page) return;
        // Under the page's panel, on a dark band of its own: the buttons fill the panel.
        lw::Object* band = world().createObject("ShareNote", page);
        auto* backdrop = band->add<lw::UIImage>();
        backdrop->anchor = {0.5f, 0.05f};
        backdrop->size = {600.0f, 56.0f};
        backdrop->color = lw::Color{0.0f, 0.0f, 0.0f, 0.7f};
        auto* label = world().createObject("Text", band)->add<lw::UILabel>();
        label->fontSize = 30.0f;
        label->anchor = {0.5f, 0.05f};
        label->size = {580.0f, 56.0f};
        label->color = lw::Color{0.55f, 0.85f, 1.0f, 1.0f};
        note = label;
    }
    note->setText(text);
}
