#pragma once
// The theme page: one bar per theme, the lock signs of the themes the star
// total has not opened yet, and the three theme controls, which choose a theme
// the same way the "StuntRun", "GetAway" and "Destruction" buttons do.
#include "platform/core/Engine.h"
#include "platform/gui/UIImage.h"

class MissionSelectionBars : public lw::Component {
public:
    lw::Ref<lw::UIImage> bar1, bar2, bar3;
    // Shared by every theme page and kept for the program's whole run.
    static inline float width1 = 0.0f;
    static inline float width2 = 0.0f;
    static inline float width3 = 0.0f;
    float MaxHealth1 = 100.0f;
    float MaxHealth2 = 100.0f;
    float MaxHealth3 = 100.0f;
    // Shown while the star total keeps "GetAway" / "Destruction" closed.
    lw::ObjectRef getAwayLockSign;
    lw::ObjectRef destructionLockSign;

    void onEnable() override;
    void onFirstFrame() override;
    void SetWidths();
    void StuntRun();
    void Getway();
    void Destrucion();

    // The theme choice of the theme page and of the command table. Themes 2 and
    // 3 open at more than 9 and more than 20 stars in all.
    static void ChooseTheme(int theme);
    static int StarTotal();
    // A theme's stars as a share of the 15 it holds (0 to 1).
    static float Share(int stars);
    static constexpr int starsPerTheme = 15;

    static void declare(lw::TypeBuilder<MissionSelectionBars>& t) {
        t.field("bar1", &MissionSelectionBars::bar1);
        t.field("bar2", &MissionSelectionBars::bar2);
        t.field("bar3", &MissionSelectionBars::bar3);
        t.field("MaxHealth1", &MissionSelectionBars::MaxHealth1);
        t.field("MaxHealth2", &MissionSelectionBars::MaxHealth2);
        t.field("MaxHealth3", &MissionSelectionBars::MaxHealth3);
        t.field("getAwayLockSign", &MissionSelectionBars::getAwayLockSign);
        t.field("destructionLockSign", &MissionSelectionBars::destructionLockSign);
        t.message("SetWidths", &MissionSelectionBars::SetWidths);
        t.message("StuntRun", &MissionSelectionBars::StuntRun);
        t.message("Getway", &MissionSelectionBars::Getway);
        t.message("Destrucion", &MissionSelectionBars::Destrucion);
    }

private:
    void showLocks();
};
