#pragma once
// The start-up component: survives every scene change, hosts the advertising
// hooks, and opens the menu 1 s after the start-up scene's first frame
// (directly, not through the loading screen).
#include "platform/core/Engine.h"

class GameConfigs : public lw::Component {
public:
    static inline GameConfigs* mee = nullptr; // the instance created last; cleared when it goes

    void onCreate() override;
    void onDestroy() override;
    void onFirstFrame() override;
    void LoadMenu();

    static void declare(lw::TypeBuilder<GameConfigs>& t);
};
