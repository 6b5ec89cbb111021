#pragma once
// Keeps the credits roll inside the space between the menu's title banner and
// its bottom bar. The roll is one screen text; each frame the lines that are
// not wholly inside the window are written as empty lines (so the others keep
// their places), which keeps the text from showing through the top bar and
// the banner. It also tells the roll (SwipeForCredits, on the same object)
// where the text has run through: once the last line has left the window the
// roll starts again, so no long empty stretch follows the last line.
#include "platform/core/Engine.h"

#include <string>

class CreditsWindow : public lw::Component {
public:
    float top = 0.75f;    // the window's upper edge, a fraction of the screen height
    float bottom = 0.12f; // its lower edge

    void onFirstFrame() override;
    void onLateFrame() override;

    // Which lines of a text block are wholly inside [bottom, top] (pixels):
    // the text with every other line emptied. blockTop is the block's upper
    // edge and lineHeight one line's height, in pixels.
    static std::string Clip(const std::string& text, float blockTop, float lineHeight, float windowBottom,
                            float windowTop);

    static void declare(lw::TypeBuilder<CreditsWindow>& t);

private:
    std::string text_; // the whole credits text, as authored
};
