/*
 * Works out the game rectangle inside a framebuffer and keeps the latest one in a single file-wide
 * record. update() stores what fit() computes, gameRect() hands it back only for a target of the
 * same size, and toGame() subtracts its origin whatever the target.
 */
#include "platform/gui/ScreenArea.h"

#include <algorithm>
#include <cmath>

namespace lw {
namespace {
struct Current {
    int width = 0, height = 0;
    Rect game;
};
Current current;
} // namespace

Rect ScreenArea::fit(int width, int height, const SafeInsets& insets, float maxAspect) {
    if (width <= 0 || height <= 0) return {};
    // Infinite or not-a-number insets count as 0, as do negative ones.
    const auto px = [](float v) { return std::isfinite(v) ? std::max(0.0f, std::round(v)) : 0.0f; };
    float left = px(insets.left), right = px(insets.right), top = px(insets.top), bottom = px(insets.bottom);
    const float w = float(width), h = float(height);
    // Each axis is judged alone, so oversized side insets leave the top and bottom ones in force.
    if (left + right >= w) left = right = 0.0f;
    if (top + bottom >= h) top = bottom = 0.0f;
    Rect r{left, bottom, w - left - right, h - top - bottom};
    if (maxAspect > 0.0f && r.width > r.height * maxAspect) {
        const float narrowed = std::max(1.0f, std::round(r.height * maxAspect));
        // The floor keeps x whole when the spare width is odd: 1001 x 800 at aspect 0.625 narrows
        // to 500, and half of 501 becomes an offset of 250.
        r.x += std::floor((r.width - narrowed) * 0.5f);
        r.width = narrowed;
    }
    return r;
}

void ScreenArea::set(int width, int height, const Rect& game) { current = {width, height, game}; }

Rect ScreenArea::update(int width, int height, const SafeInsets& insets, float maxAspect) {
    const Rect r = fit(width, height, insets, maxAspect);
    set(width, height, r);
    return r;
}

void ScreenArea::reset() { current = {}; }

Rect ScreenArea::gameRect(int width, int height) {
    if (current.width == width && current.height == height && !current.game.empty()) return current.game;
    return {0.0f, 0.0f, float(width), float(height)};
}

glm::vec2 ScreenArea::toGame(glm::vec2 framebufferPixel) {
    return framebufferPixel - glm::vec2(current.game.x, current.game.y);
}

} // namespace lw
