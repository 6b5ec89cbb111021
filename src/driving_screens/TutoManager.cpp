#include "driving_screens/TutoManager.h"

#include "driving/CarController.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/StaticFields.h"
#include "platform/gui/ScreenImage.h"
#include "platform/input/Input.h"
#include "platform/tween/Tween.h"

LW_REGISTER_COMPONENT(TutoManager);
LW_STATIC_FIELD(TutoManager, _tutoManager);

namespace {
constexpr const char* logTag = "tutorial";
} // namespace

void TutoManager::declare(lw::TypeBuilder<TutoManager>& t) {
    LW_FIELD(t, _handSymbol);
    LW_FIELD(t, _captions);
    t.message("SetTutoOff", &TutoManager::SetTutoOff);
}

void TutoManager::onEnable() {
    if (!_tutoManager) _tutoManager = this;
}

void TutoManager::onDisable() {
    if (_tutoManager) _tutoManager = nullptr;
}

void TutoManager::onFirstFrame() {
    if (lw::Object* hand = _handSymbol.get()) {
        pos = hand->transform().position();
        restScale_ = hand->transform().localScale();
    } else {
        lw::Log::error(logTag, "\"" + object().path() + "\": _handSymbol is not set in the scene data");
    }
    extraVal = 0.2f;
}

lw::ScreenImage* TutoManager::handImage() const {
    lw::Object* hand = _handSymbol.get();
    return hand ? hand->get<lw::ScreenImage>() : nullptr;
}

bool TutoManager::promptOpen() const {
    const lw::ScreenImage* image = handImage();
    return image && image->enabled();
}

void TutoManager::SetTuto(TutoTypes type) {
    if (CarController* car = CarController::_carControl) car->_state = CarState::normal;
    lw::Object* hand = _handSymbol.get();
    if (lw::ScreenImage* image = handImage()) image->setEnabled(true);
    showCaption(int(type), true);
    tapPrompt_ = type == TutoTypes::click;
    tapPressed_ = false;
    if (!hand) return;
    // Real time: the hand keeps showing the gesture while the game stands still.
    lw::TweenOptions o;
    o.duration = 1.0f;
    o.ease = lw::Ease::linear;
    o.loop = lw::Loop::loop;
    o.ignoreTimeScale = true;
    switch (type) {
    case TutoTypes::forLeft:
        o.axes = lw::Axes::x;
        lw::Tween::moveTo(hand, {pos.x - extraVal, 0.0f, 0.0f}, o);
        break;
    case TutoTypes::forRight:
        o.axes = lw::Axes::x;
        lw::Tween::moveTo(hand, {pos.x + extraVal, 0.0f, 0.0f}, o);
        break;
    case TutoTypes::forJumpUp:
        o.axes = lw::Axes::y;
        lw::Tween::moveTo(hand, {0.0f, pos.y + extraVal, 0.0f}, o);
        break;
    case TutoTypes::click:
        o.axes = lw::Axes::xy;
        lw::Tween::scaleTo(hand, {-0.02f, -0.02f, 0.0f}, o);
        break;
    }
}

void TutoManager::SetTutoOff() {
    if (CarController* car = CarController::_carControl) {
        car->_state = CarState::animating;
        car->tutoLeftisPlaying = car->tutoRightisPlaying = car->tutoJumpisPlaying = false;
    }
    world().setTimeScale(1.0f);
    if (lw::ScreenImage* image = handImage()) image->setEnabled(false);
    for (int type = 0; type < int(_captions.size()); ++type) showCaption(type, false);
    tapPrompt_ = tapPressed_ = false;
    if (lw::Object* hand = _handSymbol.get()) {
        lw::Tween::stop(hand);
        hand->transform().setPosition(pos);
        // A tap prompt leaves the hand shrunk where its pulse stopped; the
        // next prompt shows it at its own size again.
        hand->transform().setLocalScale(restScale_);
    }
}

void TutoManager::onFrame() {
    // A tap prompt sets no car flag, so no move of the car closes it: a tap
    // anywhere on the screen does, through the same close as the swipes. The
    // finger must go down after the prompt opened, so a finger already
    // resting on the screen does not close it by lifting.
    if (!tapPrompt_ || !promptOpen()) return;
    if (lw::Input::pointerPressed()) tapPressed_ = true;
    if (tapPressed_ && lw::Input::pointerReleased()) SetTutoOff();
}

void TutoManager::showCaption(int type, bool shown) {
    if (type < 0 || type >= int(_captions.size())) return;
    if (lw::Object* caption = _captions[size_t(type)].get()) caption->setActive(shown);
}
