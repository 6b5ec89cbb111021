#pragma once
// The loading screen's scene change: every change of scene except the one
// from the start-up scene sets Loading::levelname and loads "Loading"
// (Loading::Open does both); this component then opens the target once the
// screen has been shown for at least 3 s.
#include "platform/core/Engine.h"
#include "platform/gui/ScreenText.h"

#include <string>
#include <string_view>

class Loading : public lw::Component {
public:
    static inline std::string levelname; // the scene to open; keeps its value afterwards

    lw::Ref<lw::ScreenText> _loadingText;

    // The scene-change protocol.
    static void Open(std::string_view target);

    void onFirstFrame() override;
    void onFrame() override;
    void After();
    void SetText(const std::string& text);

    static void declare(lw::TypeBuilder<Loading>& t);

private:
    bool loadGame = false; // the minimum display time has passed
    int framesShown = 0;
    bool decodingScene = true; // the next scene's description is still being decoded ahead
    double texturesDeadline = 0; // unscaled time after which the scene opens with its textures unbaked
};
