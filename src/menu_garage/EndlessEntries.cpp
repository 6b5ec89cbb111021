#include "menu_garage/EndlessEntries.h"

#include "menu_garage/PageElements.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Log.h"
#include "progress/RunBests.h"
#include "progress/StaticVariables.h"

#include <string>

LW_REGISTER_COMPONENT(EndlessEntries);

void EndlessEntries::declare(lw::TypeBuilder<EndlessEntries>& t) {
    LW_FIELD(t, open);
    LW_FIELD(t, locked);
    LW_FIELD(t, bests);
    LW_FIELD(t, themeLocks);
}

bool EndlessEntries::EndlessOpen(int theme) {
    using S = StaticVariables;
    switch (theme) {
    case 1: return S::theme1CompletedLevels >= 1;
    case 2: return S::theme2CompletedLevels >= 1;
    case 3: return S::theme3CompletedLevels >= 1;
    default: return false;
    }
}

bool EndlessEntries::DailyOpen() { return EndlessOpen(1) || EndlessOpen(2) || EndlessOpen(3); }

// The entries are authored shown and first switched at the first frame: the
// screen buttons collect the buttons that are on when the scene starts.
void EndlessEntries::onEnable() {
    if (started_) Refresh();
}

void EndlessEntries::onFirstFrame() {
    started_ = true;
    Refresh();
}

// The theme locks are switched by the theme page as it opens; the entries
// follow them every frame (three flags, no store reads).
void EndlessEntries::onFrame() { showEntries(); }

void EndlessEntries::Refresh() {
    using namespace laneway_garage;
    const lw::Ref<lw::ScreenText> noText;
    std::string shown;
    for (int theme = 1; theme <= 3; ++theme) {
        if (!EndlessOpen(theme)) continue;
        const std::string best = "BEST " + std::to_string(RunBests::endlessBest(theme));
        setText(entry(bests, theme - 1, noText), best);
        shown += (shown.empty() ? "" : ", ") + std::to_string(theme) + ": " + best;
    }
    if (!shown.empty()) lw::Log::info("garage", "endless roads " + shown);
    showEntries();
}

void EndlessEntries::showEntries() {
    using namespace laneway_garage;
    const lw::ObjectRef none;
    for (int theme = 1; theme <= 3; ++theme) {
        const lw::Object* themeLock = entry(themeLocks, theme - 1, none).get();
        const bool themeClosed = themeLock && themeLock->activeSelf();
        const bool isOpen = EndlessOpen(theme);
        setActive(entry(open, theme - 1, none), isOpen && !themeClosed);
        setActive(entry(locked, theme - 1, none), !isOpen && !themeClosed);
    }
}
