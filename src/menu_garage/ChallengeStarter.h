#pragma once
// The menu's answer to a challenge link the game was opened with: a challenge
// that reads starts its day's road at once (the friend's ghost and score come
// with it); a damaged one shows its message on the menu's toast, and the menu
// stays as it is.
#include "platform/core/Engine.h"
#include "ui/Toast.h"

class ChallengeStarter : public lw::Component {
public:
    lw::Ref<Toast> toast; // where a damaged link's message shows

    void onFirstFrame() override;
    // Selects the pending challenge's road and opens it; false when there is none.
    static bool StartPending(lw::World& world);

    static void declare(lw::TypeBuilder<ChallengeStarter>& t);
};
