/*
 * Fills the daily road's part of the theme page from the stored bests. Refresh runs at the first
 * frame and at each later enabling, and takes the lock state, the theme and the cells from Cells
 * afresh, so a page left open keeps what it showed.
 */
#include "menu_garage/DailyRoadStrip.h"

#include "menu_garage/EndlessEntries.h"
#include "menu_garage/PageElements.h"
#include "platform/core/FieldTraits.h"
#include "progress/DailyRoad.h"

LW_REGISTER_COMPONENT(DailyRoadStrip);

void DailyRoadStrip::declare(lw::TypeBuilder<DailyRoadStrip>& t) {
    LW_FIELD(t, button);
    LW_FIELD(t, locked);
    LW_FIELD(t, theme);
    LW_FIELD(t, dates);
    LW_FIELD(t, scores);
}

std::vector<DailyRoadStrip::Cell> DailyRoadStrip::Cells(int today) {
    std::vector<Cell> cells;
    for (const RunBests::Day& d : RunBests::lastDays(today, 7))
        cells.push_back({d.day, d.day == today ? std::string("TODAY") : DailyRoad::shortDate(d.day),
                         d.score > 0 ? std::to_string(d.score) : std::string("-")});
    return cells;
}

// Authored shown and first switched at the first frame: the screen buttons
// collect the buttons that are on when the scene starts.
void DailyRoadStrip::onEnable() {
    if (started_) Refresh();
}

void DailyRoadStrip::onFirstFrame() {
    started_ = true;
    Refresh();
}

void DailyRoadStrip::Refresh() {
    using namespace laneway_garage;
    const bool open = EndlessEntries::DailyOpen();
    setActive(button, open);
    setActive(locked, !open);
    // Read once, so the theme and the cells agree even if midnight passes during the refresh.
    const int today = DailyRoad::today();
    static const char* themes[] = {"TODAY: STUNT RUN", "TODAY: GET AWAY", "TODAY: DESTRUCTION"};
    // Themes count from 1 and the array from 0: theme 3 takes entry 2.
    setText(theme, themes[DailyRoad::themeOf(today) - 1]);
    const std::vector<Cell> cells = Cells(today);
    const lw::Ref<lw::ScreenText> none;
    for (size_t i = 0; i < cells.size(); ++i) {
        setText(entry(dates, int(i), none), cells[i].date);
        setText(entry(scores, int(i), none), cells[i].score);
    }
}
