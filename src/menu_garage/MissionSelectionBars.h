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
    // 3 open at the star totals of the roster (10 and 21 in all).
    static void ChooseTheme(int theme);
    static int StarTotal();
    // A theme's stars as a share of the most it holds (0 to 1; the roster's
    // missions of the theme times three, 15 today).
    static float Share(int theme, int stars);

    static void declare(lw::TypeBuilder<MissionSelectionBars>& t);

private:
    void showLocks();
};
