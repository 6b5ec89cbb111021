#pragma once
// The full-screen fade layer: a colour drawn over the whole screen at some
// opacity. The renderer reads current() and draws it last; headless runs just
// keep the value. The tween calls create one per scene on first use (it is a
// plain scene object, so it goes with its scene). It is Tintable, so colour
// and fade tweens drive it: the tint's alpha is the opacity.
#include "platform/core/Engine.h"
#include "platform/math/Tintable.h"

namespace lw {

class ScreenFade : public Component, public Tintable {
public:
    Color color = Color::black(); // rgb is drawn; its alpha is not used
    float opacity = 0.0f;         // 0 clear .. 1 fully covered

    // The scene's fade layer, or null when it has none.
    static ScreenFade* current();
    // The scene's fade layer, created (clear) when missing.
    static ScreenFade& ensure();

    Color tint() const override { return {color.r, color.g, color.b, opacity}; }
    void setTint(const Color& c) override {
        color = {c.r, c.g, c.b, color.a};
        opacity = c.a;
    }

    void onEnable() override;
    void onDisable() override;

    static void declare(TypeBuilder<ScreenFade>& t);
};

} // namespace lw
