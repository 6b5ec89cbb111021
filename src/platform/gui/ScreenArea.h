#pragma once
// Where the game's screen sits inside the window or canvas.
//
// Phones draw over the whole display but keep bands for the status bar, the
// notch and the home indicator (the safe-area insets), and a desktop window
// can be dragged to any shape. The 3D picture fills the whole framebuffer;
// everything the player reads or taps (screen images, texts, canvas pages)
// lives in the game rectangle: the framebuffer less the insets and, where a
// backend asks for it, no wider than a portrait aspect, centred. Input
// positions and the screen size the game sees are those of the game
// rectangle, so the layout rules keep working unchanged inside it.
//
// The backend sets the area whenever the framebuffer or the insets change;
// the renderer asks for the rectangle of the target it draws into, which is
// the whole target unless the backend set an area for exactly that size
// (offscreen pictures and the headless runner never do).
#include <glm/glm.hpp>

#include "platform/math/Rect.h"

namespace lw {

// Pixels kept clear on each side of the framebuffer.
struct SafeInsets {
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;
    friend bool operator==(const SafeInsets&, const SafeInsets&) = default;
};

class ScreenArea {
public:
    // The reference page's shape (800 x 1280): the widest a portrait-only
    // window lets the game be.
    static constexpr float portraitAspect = 800.0f / 1280.0f;

    // The game rectangle in a width x height framebuffer (whole pixels,
    // origin bottom-left): inside `insets`, then, when maxAspect > 0, narrowed
    // to at most maxAspect (width / height) and centred. Insets that leave
    // nothing are ignored rather than leaving the game no screen at all.
    static Rect fit(int width, int height, const SafeInsets& insets, float maxAspect = 0.0f);

    // Backends: the framebuffer is width x height and the game uses `game`.
    static void set(int width, int height, const Rect& game);
    // fit() and set() in one; returns the rectangle.
    static Rect update(int width, int height, const SafeInsets& insets, float maxAspect = 0.0f);
    static void reset();

    // The game rectangle for a target of this size: the one set for it, or
    // the whole target.
    static Rect gameRect(int width, int height);
    // A framebuffer pixel (origin bottom-left) in game-rectangle pixels.
    static glm::vec2 toGame(glm::vec2 framebufferPixel);
};

} // namespace lw
