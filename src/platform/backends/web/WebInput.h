#pragma once
// Feeds the page's touch, mouse and key events into an InputBuilder.
//
// Event positions arrive in CSS pixels from the top-left of the viewport (the
// shell pins the canvas there, full size); the game wants canvas pixels from
// the bottom-left of the game's screen (the canvas less the safe-area
// insets), so they are scaled by the canvas's backing size over its CSS size
// (the device pixel ratio), moved by the insets and flipped.
//
// A touch event means a touch screen and a mouse press means a mouse, so the
// builder's mode follows the device in use (laptops have both). Touch handlers
// cancel the browser's default action, so no mouse events are replayed from
// touches, and nothing scrolls, zooms or selects.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/GamepadMapper.h"
#include "platform/input/InputState.h"

namespace lw {

class InputBuilder;

class WebInput {
public:
    explicit WebInput(InputBuilder& builder);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Listens on the page: touches and mouse presses on `canvas` (a CSS
    // selector such as "#canvas"), mouse movement, releases and keys on the window.
    void attach(const std::string& canvas);
    void detach();

    // Canvas pixels per CSS pixel, per axis; the builder's screen size is set
    // by the caller along with it.
    void setScale(double x, double y) { scale_ = {x, y}; }
    // Where the game's screen starts inside the canvas, in canvas pixels from
    // the top-left (the safe-area insets): positions are given relative to it.
    void setGameOrigin(double left, double top) { origin_ = {left, top}; }
    glm::vec2 toPixels(double cssX, double cssY) const;

    void touchStart(long id, double cssX, double cssY);
    void touchMove(long id, double cssX, double cssY);
    void touchEnd(long id, double cssX, double cssY);
    void touchCancel(long id);
    void mouseDown(double cssX, double cssY);
    void mouseMove(double cssX, double cssY);
    void mouseUp(double cssX, double cssY);
    // `code` is the DOM KeyboardEvent.code ("ArrowLeft", "KeyA", ...). True when
    // the game uses the key, so the page should not act on it too.
    bool key(std::string_view code, bool down, bool repeat);

    // The page was hidden: what is held now will not report its release, so
    // let go of every finger, the mouse button, the keys and the gamepads.
    void releaseAll();

    // Reads the gamepads (the browser has no events for their buttons), once
    // a frame before the snapshot; pads in the standard layout only.
    void pollGamepads();

private:
    InputBuilder& builder_;
    glm::dvec2 scale_{1.0, 1.0};
    glm::dvec2 origin_{0.0, 0.0};
    std::vector<long> fingers_;          // the browser's ids of the fingers down
    bool mouseHeld_ = false;
    glm::vec2 mouseAt_{0.0f};            // canvas pixels
    std::uint32_t keysHeld_ = 0;         // bits indexed by Key
    GamepadMapper pads_;
    std::string canvas_;
};

} // namespace lw
