#pragma once
// Folds the backend's raw events into one InputState per frame.
//
// The backend calls the event methods as events arrive between frames, then the
// frame loop calls snapshot() once at the start of each frame. The rules:
//
// - Every touch is Began in exactly one frame and Ended (or Canceled) in a later
//   one, even when the finger went down and up between two frames, so quick taps
//   are never lost. Between those it is Moved or, if it did not move, Stationary.
//   A touch reported Ended/Canceled is gone from the next frame.
// - Began reports where the finger landed; movement that happened later in the
//   same frame shows up as the next frame's delta, so swipe starts are exact.
// - Touch ids are handed out here: the smallest id no live touch holds. Browsers
//   number touches with ever-growing identifiers; the game sees 0, 1, ...
// - On a touch screen the primary pointer is the first finger: a finger that
//   lands while no pointer is held becomes the pointer until it lifts. Mouse
//   events are ignored there, since browsers replay touches as mouse events.
// - Without a touch screen the mouse's left button is the pointer and is also
//   reported as a touch (id 0 unless a keyboard swipe holds it), so code written
//   for fingers works with a mouse. Touch events are rejected there.
// - An arrow key or WASD press plays a swipe of the pointer: a touch lands at the
//   screen centre, moves a quarter of the screen in the key's direction over
//   swipeFrames frames and lifts in the frame after. One swipe per press; held keys
//   and auto-repeat add nothing. Presses that come during a swipe queue behind it,
//   so a quick left-left still changes two lanes.
// - Escape sets backPressed for one frame per press.
// - appInterrupted() sets `interrupted` in the next snapshot only.
//
// Positions are pixels, origin bottom-left. Backends whose windows count y down
// from the top convert with fromTopLeft() (or flipY()) before calling in.
#include <array>
#include <deque>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/InputState.h"

namespace lw {

class InputRecorder;

class InputBuilder {
public:
    static constexpr float axisScale = 0.1f;      // verticalAxis units per pixel
    static constexpr int swipeFrames = 3;         // frames a keyboard swipe spends moving
    static constexpr float swipeFraction = 0.25f; // keyboard swipe length, of the screen side it runs along

    // Top-left window coordinates (y down) to ours (y up), for a screen `height` pixels tall.
    static glm::vec2 flipY(glm::vec2 topLeft, int height) { return {topLeft.x, float(height) - topLeft.y}; }
    glm::vec2 fromTopLeft(glm::vec2 topLeft) const { return flipY(topLeft, screenHeight_); }

    void setScreenSize(int width, int height);
    void setTouchScreen(bool touchScreen) { touchScreen_ = touchScreen; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    bool touchScreen() const { return touchScreen_; }

    // `id` is whatever the backend uses to tell fingers apart.
    void touchDown(int id, glm::vec2 position);
    void touchMove(int id, glm::vec2 position);
    void touchUp(int id, glm::vec2 position);
    void touchCancel(int id);

    // Left button only; other buttons are not part of the game's input.
    void mouseDown(glm::vec2 position);
    void mouseMove(glm::vec2 position);
    void mouseUp(glm::vec2 position);

    void keyDown(Key key);
    void keyUp(Key key);

    // The app is back from an interruption; the next snapshot says so once.
    void appInterrupted();

    // Every raw event from now on is also written to `recorder` (null: none).
    // Screen sizes are written only when they change.
    void setRecorder(InputRecorder* recorder) { recorder_ = recorder; }

    // The frame's input. Call exactly once per frame.
    InputState snapshot();

private:
    enum class Source { Touch, Mouse, Keyboard };
    enum class Ending { None, Up, Cancel };

    struct Record {
        Source source = Source::Touch;
        int backendId = 0;               // the backend's finger id (Source::Touch only)
        int id = 0;                      // the id the game sees
        glm::vec2 position{0.0f};        // latest known
        glm::vec2 reportedPosition{0.0f}; // as of the last snapshot (the landing point before Began)
        bool began = false;              // Began has been reported
        Ending ending = Ending::None;    // lifted or canceled
        bool endReported = false;        // the game has seen it end: drop it
        bool primary = false;
    };

    struct KeySwipe {
        bool active = false;
        int step = 0;
        glm::vec2 from{0.0f};
        glm::vec2 travel{0.0f};          // whole movement, start to end
    };

    Record* liveTouch(int backendId);
    Record* liveMouse();
    Record& addRecord(Source source, int backendId, glm::vec2 position);
    int freeId() const;
    void advanceKeySwipe();
    void startKeySwipe(Key key);

    int screenWidth_ = 0;
    int screenHeight_ = 0;
    bool touchScreen_ = false;

    std::vector<Record> records_;        // in landing order

    glm::vec2 mousePosition_{0.0f};
    glm::vec2 mouseAtLastSnapshot_{0.0f};
    glm::vec2 pointerPosition_{0.0f};    // kept when nothing holds the pointer

    std::array<bool, keyCount> keysDown_{};
    std::uint32_t keysPressed_ = 0;
    bool interrupted_ = false;
    std::deque<Key> swipeQueue_;
    KeySwipe keySwipe_;
    InputRecorder* recorder_ = nullptr;
};

} // namespace lw
