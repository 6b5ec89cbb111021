#include "platform/input/InputBuilder.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/input/InputRecorder.h"

namespace lw {
namespace {

std::uint32_t keyBit(Key key) { return 1u << int(key); }

// The direction a key swipes in, or zero for keys that do not swipe. y is up.
glm::vec2 swipeDirection(Key key) {
    switch (key) {
    case Key::Left:
    case Key::A: return {-1.0f, 0.0f};
    case Key::Right:
    case Key::D: return {1.0f, 0.0f};
    case Key::Up:
    case Key::W: return {0.0f, 1.0f};
    case Key::Down:
    case Key::S: return {0.0f, -1.0f};
    default: return {0.0f, 0.0f};
    }
}

bool validKey(Key key) { return int(key) >= 0 && int(key) < keyCount; }

} // namespace

void InputBuilder::setScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::error("input", "screen size " + std::to_string(width) + "x" + std::to_string(height) +
                                " ignored: both sides must be positive");
        return;
    }
    if (recorder_ && (width != screenWidth_ || height != screenHeight_)) recorder_->screen(width, height);
    screenWidth_ = width;
    screenHeight_ = height;
}

InputBuilder::Record* InputBuilder::liveTouch(int backendId) {
    for (Record& r : records_)
        if (r.source == Source::Touch && r.backendId == backendId && r.ending == Ending::None) return &r;
    return nullptr;
}

InputBuilder::Record* InputBuilder::liveMouse() {
    for (Record& r : records_)
        if (r.source == Source::Mouse && r.ending == Ending::None) return &r;
    return nullptr;
}

int InputBuilder::freeId() const {
    // Records that have lifted but not been reported yet still hold their id: the
    // game has not seen them end, so a new finger must not take it over.
    int id = 0;
    while (std::any_of(records_.begin(), records_.end(), [id](const Record& r) { return r.id == id; })) ++id;
    return id;
}

InputBuilder::Record& InputBuilder::addRecord(Source source, int backendId, glm::vec2 position) {
    Record r;
    r.source = source;
    r.backendId = backendId;
    r.id = freeId();
    r.position = position;
    r.reportedPosition = position;
    records_.push_back(r);
    return records_.back();
}

void InputBuilder::touchDown(int id, glm::vec2 position) {
    if (recorder_) recorder_->touch("down", id, position);
    if (!touchScreen_) {
        Log::error("input", "touch down (backend id " + std::to_string(id) +
                                ") ignored: the builder is not set up for a touch screen");
        return;
    }
    if (Record* r = liveTouch(id)) {
        // A lost touch-up (the browser dropped it); keep the finger rather than
        // report two touches for one.
        Log::error("input", "touch down for backend id " + std::to_string(id) +
                                " which is already down; treated as a move");
        r->position = position;
        return;
    }
    addRecord(Source::Touch, id, position);
}

void InputBuilder::touchMove(int id, glm::vec2 position) {
    if (recorder_) recorder_->touch("move", id, position);
    if (!touchScreen_) return; // already reported on touch down
    Record* r = liveTouch(id);
    if (!r) {
        Log::error("input", "touch move for backend id " + std::to_string(id) + " which is not down; ignored");
        return;
    }
    r->position = position;
}

void InputBuilder::touchUp(int id, glm::vec2 position) {
    if (recorder_) recorder_->touch("up", id, position);
    if (!touchScreen_) return;
    Record* r = liveTouch(id);
    if (!r) {
        Log::error("input", "touch up for backend id " + std::to_string(id) + " which is not down; ignored");
        return;
    }
    r->position = position;
    r->ending = Ending::Up;
}

void InputBuilder::touchCancel(int id) {
    if (recorder_) recorder_->touchCancel(id);
    if (!touchScreen_) return;
    Record* r = liveTouch(id);
    if (!r) {
        Log::error("input", "touch cancel for backend id " + std::to_string(id) + " which is not down; ignored");
        return;
    }
    r->ending = Ending::Cancel;
}

// Mouse events on a touch screen are the browser's emulation of the touches we
// already have, so they are dropped without a word.
void InputBuilder::mouseDown(glm::vec2 position) {
    if (recorder_) recorder_->mouse("down", position);
    if (touchScreen_) return;
    mousePosition_ = position;
    if (Record* r = liveMouse()) {
        r->position = position; // a second down without an up: the up happened outside the window
        return;
    }
    addRecord(Source::Mouse, 0, position);
}

void InputBuilder::mouseMove(glm::vec2 position) {
    if (recorder_) recorder_->mouse("move", position);
    if (touchScreen_) return;
    mousePosition_ = position;
    if (Record* r = liveMouse()) r->position = position;
}

void InputBuilder::mouseUp(glm::vec2 position) {
    if (recorder_) recorder_->mouse("up", position);
    if (touchScreen_) return;
    mousePosition_ = position;
    if (Record* r = liveMouse()) {
        r->position = position;
        r->ending = Ending::Up;
    }
    // An up without a down is a press that began outside the window: nothing to end.
}

void InputBuilder::keyDown(Key key) {
    if (recorder_) recorder_->key(key, true);
    if (!validKey(key)) {
        Log::error("input", "key down with unknown key code " + std::to_string(int(key)) + "; ignored");
        return;
    }
    bool& down = keysDown_[std::size_t(key)];
    if (down) return; // auto-repeat
    down = true;
    keysPressed_ |= keyBit(key);
    if (swipeDirection(key) != glm::vec2(0.0f)) swipeQueue_.push_back(key);
}

void InputBuilder::keyUp(Key key) {
    if (recorder_) recorder_->key(key, false);
    if (!validKey(key)) {
        Log::error("input", "key up with unknown key code " + std::to_string(int(key)) + "; ignored");
        return;
    }
    keysDown_[std::size_t(key)] = false;
}

void InputBuilder::appInterrupted() {
    if (recorder_) recorder_->interrupted();
    interrupted_ = true;
}

void InputBuilder::startKeySwipe(Key key) {
    const glm::vec2 dir = swipeDirection(key);
    const glm::vec2 screen{float(screenWidth_), float(screenHeight_)};
    keySwipe_.active = true;
    keySwipe_.step = 0;
    keySwipe_.from = screen * 0.5f;
    keySwipe_.travel = dir * screen * swipeFraction; // width for left/right, height for up/down
    addRecord(Source::Keyboard, 0, keySwipe_.from);
}

// One step of the keyboard swipe per frame: land, swipeFrames moves, lift.
void InputBuilder::advanceKeySwipe() {
    if (!keySwipe_.active) {
        if (swipeQueue_.empty()) return;
        const Key key = swipeQueue_.front();
        swipeQueue_.pop_front();
        startKeySwipe(key);
        return;
    }
    auto it = std::find_if(records_.begin(), records_.end(),
                           [](const Record& r) { return r.source == Source::Keyboard; });
    assert(it != records_.end() && "keyboard swipe lost its touch record");
    ++keySwipe_.step;
    if (keySwipe_.step <= swipeFrames) {
        it->position = keySwipe_.from + keySwipe_.travel * (float(keySwipe_.step) / float(swipeFrames));
    } else {
        it->ending = Ending::Up;
        keySwipe_.active = false;
    }
}

InputState InputBuilder::snapshot() {
    advanceKeySwipe();

    InputState s;
    s.screenWidth = screenWidth_;
    s.screenHeight = screenHeight_;
    s.touchScreen = touchScreen_;
    s.backPressed = (keysPressed_ & keyBit(Key::Escape)) != 0;
    s.interrupted = interrupted_;
    interrupted_ = false;
    s.keysPressed = keysPressed_;
    for (int k = 0; k < keyCount; ++k)
        if (keysDown_[std::size_t(k)]) s.keysHeld |= 1u << k;
    keysPressed_ = 0;

    bool havePrimary = std::any_of(records_.begin(), records_.end(), [](const Record& r) { return r.primary; });
    bool primaryEnding = false;
    int pointerIndex = -1;
    s.touches.reserve(records_.size());
    for (Record& r : records_) {
        Touch t;
        t.id = r.id;
        if (!r.began && primaryEnding) {
            // The pointer lifts this frame. A finger landing in the same frame (the
            // second of two quick taps) waits a frame, so that it can press the
            // pointer again instead of being swallowed by the release.
            continue;
        }
        if (!r.began) {
            // Report the landing point; later movement this frame becomes next frame's delta.
            t.phase = TouchPhase::Began;
            t.position = r.reportedPosition;
            r.began = true;
            if (!havePrimary) {
                r.primary = true;
                havePrimary = true;
            }
        } else {
            if (r.ending == Ending::Up)
                t.phase = TouchPhase::Ended;
            else if (r.ending == Ending::Cancel)
                t.phase = TouchPhase::Canceled;
            else
                t.phase = r.position != r.reportedPosition ? TouchPhase::Moved : TouchPhase::Stationary;
            t.position = r.position;
            t.deltaPosition = r.position - r.reportedPosition;
            r.reportedPosition = r.position;
            r.endReported = r.ending != Ending::None;
        }
        s.touches.push_back(t);
        if (r.primary) {
            pointerIndex = int(s.touches.size()) - 1;
            primaryEnding = r.endReported;
        }
    }

    if (pointerIndex >= 0) {
        const Touch* pointerTouch = &s.touches[std::size_t(pointerIndex)];
        const TouchPhase phase = pointerTouch->phase;
        s.pointerPressed = phase == TouchPhase::Began;
        s.pointerReleased = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
        s.pointerHeld = !s.pointerReleased;
        s.pointerPosition = pointerTouch->position;
        s.verticalAxis = pointerTouch->deltaPosition.y * axisScale;
        pointerPosition_ = pointerTouch->position;
    } else if (!touchScreen_) {
        // A hovering mouse is still a pointer axis, the way a desktop mouse axis works.
        s.pointerPosition = mousePosition_;
        s.verticalAxis = (mousePosition_.y - mouseAtLastSnapshot_.y) * axisScale;
        pointerPosition_ = mousePosition_;
    } else {
        s.pointerPosition = pointerPosition_;
    }
    mouseAtLastSnapshot_ = mousePosition_;

    // Touches whose end the game has now seen are gone from the next frame on.
    std::erase_if(records_, [](const Record& r) { return r.endReported; });
    return s;
}

} // namespace lw
