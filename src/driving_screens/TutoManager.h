#pragma once
// The in-game tutorial prompts of the first drive. A tutorial volume on the
// track opens a prompt here: the hand on the screen shows the swipe to make
// (or taps, for a tap prompt) and the car accepts that move; the car's move
// (or, for a tap prompt, the next tap anywhere) closes it again and the game
// runs on at normal speed. It sits on the mission manager's object, where the
// car sends "SetTutoOff".
#include "platform/core/Engine.h"

#include <glm/glm.hpp>

#include <vector>

LW_ENUM(TutoTypes, forLeft, forRight, forJumpUp, click);

namespace lw {
class ScreenImage;
}

class TutoManager : public lw::Component {
public:
    static inline TutoManager* _tutoManager = nullptr; // the active instance

    lw::ObjectRef _handSymbol; // the hand, a screen image placed in screen fractions
    // Optional captions, one per prompt kind in TutoTypes order, shown with
    // that prompt and hidden when it closes.
    std::vector<lw::ObjectRef> _captions;

    void onEnable() override;
    void onDisable() override;
    void onFirstFrame() override;
    void onFrame() override;

    void SetTuto(TutoTypes type);
    void SetTutoOff();

    // The hand's screen image, or null when the scene data gives none.
    lw::ScreenImage* handImage() const;
    // A prompt is open: the hand is showing.
    bool promptOpen() const;

    static void declare(lw::TypeBuilder<TutoManager>& t);

private:
    void showCaption(int type, bool shown);

    glm::vec3 pos{0.0f};   // the hand's rest position
    float extraVal = 0.0f; // how far the hand travels, in screen fractions
    glm::vec3 restScale_{0.0f, 0.0f, 1.0f}; // the hand's scale on the first frame
    bool tapPrompt_ = false;   // the open prompt is a tap prompt
    bool tapPressed_ = false;  // a finger went down on the screen since the tap prompt opened
};
