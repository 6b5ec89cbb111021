#pragma once
// The theme page's daily road: the "DAILY ROAD" button (a lock sign until
// any theme's first mission is won), today's theme, and the calendar strip
// of the last 7 UTC days, oldest on the left: each day's date and best
// score ("-" for a day not driven); today's cell (the last) reads "TODAY" and
// sits on its own highlighted cell in scene data.
#include "platform/core/Engine.h"
#include "platform/gui/ScreenText.h"
#include "progress/RunBests.h"

#include <string>
#include <vector>

class DailyRoadStrip : public lw::Component {
public:
    lw::ObjectRef button;                       // the "DailyRoad" button
    lw::ObjectRef locked;                       // its lock sign
    lw::Ref<lw::ScreenText> theme;              // today's theme
    std::vector<lw::Ref<lw::ScreenText>> dates; // 7 cells, oldest first
    std::vector<lw::Ref<lw::ScreenText>> scores;

    void onEnable() override;
    void onFirstFrame() override;
    void Refresh();

    struct Cell {
        int day = 0;
        std::string date;  // "26 DEC", "TODAY" for today
        std::string score; // the day's best, "-" when not driven
    };
    // The strip's cells for the stored record and `today`, oldest first.
    static std::vector<Cell> Cells(int today);

    static void declare(lw::TypeBuilder<DailyRoadStrip>& t);

private:
    bool started_ = false;
};
