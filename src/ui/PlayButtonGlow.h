#pragma once
// A glowing play button: the image swaps between its two pictures about once
// a second of game time.
#include "platform/core/Engine.h"
#include "platform/gui/ScreenImage.h"

#include <string>
#include <vector>

class PlayButtonGlow : public lw::Component {
public:
    std::vector<std::string> _play; // the two pictures, entries 0 and 1
    lw::Ref<lw::ScreenImage> _targetTexture;

    void onFirstFrame() override;
    void onFrame() override;

    static void declare(lw::TypeBuilder<PlayButtonGlow>& t);

private:
    float startTime = 0.0f; // time of the last swap
    bool reported_ = false;
};
