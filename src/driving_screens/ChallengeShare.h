#pragma once
// "Challenge a friend" on the daily road's results page: makes the link of the
// run just ended (its day, its score and its ghost) and hands it to the
// system's share sheet, or the clipboard where the browser has none. The
// answer ("LINK SHARED", "LINK COPIED", ...) shows under the button while the
// page is up. Put on the page's button at the first press.
#include "platform/app/LinkShare.h"
#include "platform/core/Engine.h"
#include "platform/gui/UILabel.h"

#include <string>

class ChallengeShare : public lw::Component {
public:
    lw::Ref<lw::UILabel> note; // the answer under the button
    std::string link;          // the link made at the last press

    void onFrame() override;
    // The command's action: the daily run's link, shared. False (and a note)
    // when there is no finished daily run with a recorded ghost to send.
    static bool Share(lw::World& world);
    // The address the link starts with: the page's, else the game's own scheme.
    static std::string LinkBase();

    static void declare(lw::TypeBuilder<ChallengeShare>& t);

private:
    void setNote(const std::string& text);
    lw::LinkShare::Outcome shown_ = lw::LinkShare::Outcome::none;
};
