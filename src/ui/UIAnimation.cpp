#include "ui/UIAnimation.h"

#include "platform/core/FieldTraits.h"
#include "platform/gui/ScreenImage.h"

LW_REGISTER_COMPONENT(UIAnimation);

void UIAnimation::declare(lw::TypeBuilder<UIAnimation>& t) {
    LW_FIELD(t, _target);
    LW_FIELD(t, _loading);
    LW_FIELD(t, delay);
    LW_FIELD(t, sprites);
    LW_FIELD(t, loop);
    LW_FIELD(t, fromStart);
    LW_FIELD(t, _spriteTarget);
    t.message("AnimateTexture", &UIAnimation::AnimateTexture);
}

void UIAnimation::onFirstFrame() {
    // The own object stands in before the first frame is shown, so an
    // animation starting now has somewhere to draw its first picture.
    if (!_target) _target = &object();
    if (fromStart) AnimateTexture();
}

void UIAnimation::AnimateTexture() { startSequence(Play()); }

lw::Sequence UIAnimation::Play() {
    for (size_t i = 0; i < _loading.size(); ++i) {
        show(i);
        co_await lw::seconds(delay);
    }
    // Starting again from frame 0 is a new run; an empty list never loops.
    if (loop && !_loading.empty()) AnimateTexture();
}

void UIAnimation::ChangeTexture(int number) {
    if (number < 0 || size_t(number) >= _loading.size()) return;
    lw::Object* target = _target.get();
    lw::ScreenImage* image = target ? target->get<lw::ScreenImage>() : nullptr;
    if (image) image->texture = _loading[size_t(number)];
}

void UIAnimation::show(size_t frame) {
    const std::string& picture = _loading[frame];
    if (sprites) {
        if (lw::SpriteRenderer* sprite = _spriteTarget.get()) {
            sprite->sprite = picture;
            return;
        }
    } else {
        lw::Object* target = _target.get();
        if (lw::ScreenImage* image = target ? target->get<lw::ScreenImage>() : nullptr) {
            image->texture = picture;
            return;
        }
    }
    if (!reported_)
        lw::Log::error("ui", "frame animation \"" + object().path() + "\": " +
                                 (sprites ? "_spriteTarget is not set" : "the target has no screen image"));
    reported_ = true;
}
