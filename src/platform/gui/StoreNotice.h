#pragma once
// Shows the preference store's notice (Prefs::notice(): saved progress was
// reset, or nothing can be saved) to the player, once per run: the object
// stays up for `seconds` of real time or until the next tap, then goes away,
// and the notice is spent. Without a notice the object hides at once. Put it
// in the first scene the player sees, in front of the rest of its GUI.
// `label` gets the sentence, wrapped to the screen's width (each sentence on
// a line of its own); `backdrop`, if set, is sized to sit behind it.
#include "platform/core/Engine.h"
#include "platform/gui/ScreenImage.h"
#include "platform/gui/ScreenText.h"

namespace lw {

class StoreNotice : public Component {
public:
    Ref<ScreenText> label;
    Ref<ScreenImage> backdrop;
    float seconds = 8.0f;
    float padding = 16.0f; // pixels around the text, and kept clear at the screen's sides

    void onFirstFrame() override;
    void onFrame() override;

    // `text` broken into lines no wider than `maxWidth` pixels at the label's
    // font and size: at each sentence's end, and between words as needed. A
    // word wider than the line stays whole.
    static std::string wrap(const std::string& text, const Font& font, float pixelSize, float maxWidth);

    static void declare(TypeBuilder<StoreNotice>& t);

private:
    void layOut(); // wraps the text and fits the backdrop to the current screen

    std::string notice_;
    int laidOutWidth_ = -1;
    double hideAt_ = 0.0;
    bool justShown_ = false;
};

} // namespace lw
