#pragma once
// One frame of input as plain data. The backend's events are folded into this by
// InputBuilder once per frame; the game only ever reads it (through Input), so a
// frame's input can be recorded, compared and replayed like any other value.
//
// Positions are pixels with the origin at the bottom-left of the screen, y up.
#include <cassert>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace lw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;                       // stable while the finger is down; the smallest id free when it landed
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};    // movement since the previous frame; zero on Began
};

// The keys the game cares about. Arrows and WASD also play as swipes (see InputBuilder).
// Pause is the gamepad's Start button (and P on a keyboard): it opens the
// pause page where the game has one.
enum class Key { Escape, Left, Right, Up, Down, A, D, W, S, Space, Enter, Pause };
inline constexpr int keyCount = int(Key::Pause) + 1;

// "Escape", "Left", ... exactly as the enumerator is spelled. Used by timelines and logs.
const char* keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);

struct InputState {
    std::vector<Touch> touches;       // in the order the fingers landed

    // The primary pointer: the first finger on a touch screen, the mouse's left button
    // (or a keyboard swipe) elsewhere.
    bool pointerPressed = false;      // went down this frame
    bool pointerHeld = false;         // down this frame (including the frame it went down)
    bool pointerReleased = false;     // came up this frame
    glm::vec2 pointerPosition{0.0f};

    bool backPressed = false;         // Escape / the phone's back action, this frame only

    // The app is back from an interruption (the page was hidden, the phone
    // held sideways, the picture lost): this frame only. A game that runs in
    // real time stops here and lets the player pick up when ready.
    bool interrupted = false;

    // Pointer movement in y this frame, in pixels x InputBuilder::axisScale (0.1), so a
    // 100-pixel drag upwards reads as 10. Zero on the frame a pointer lands.
    float verticalAxis = 0.0f;

    int screenWidth = 0;
    int screenHeight = 0;
    bool touchScreen = false;

    // Every key, as bits indexed by Key: went down this frame / is down now.
    std::uint32_t keysPressed = 0;
    std::uint32_t keysHeld = 0;

    int touchCount() const { return int(touches.size()); }
    const Touch& touch(int i) const {
        assert(i >= 0 && i < touchCount() && "touch index out of range: check touchCount() first");
        return touches[std::size_t(i)];
    }
    bool keyPressed(Key key) const { return (keysPressed >> int(key)) & 1u; }
    bool keyHeld(Key key) const { return (keysHeld >> int(key)) & 1u; }
};

} // namespace lw
