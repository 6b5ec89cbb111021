#pragma once
// Writes each finished touch to the log as "[input] tap at X,Y" or
// "[input] swipe from X,Y to X,Y" (pixels, origin bottom-left), so that a
// person at the browser console or a browser test can see input reach the
// game before any screen answers it.
#include <map>

#include <glm/glm.hpp>

#include "platform/input/InputState.h"

namespace lw {

class TapEcho {
public:
    // A touch that ends closer than this to where it landed, as a fraction of
    // the screen's shorter side, is a tap.
    static constexpr float tapSlop = 0.03f;

    void observe(const InputState& input);

private:
    std::map<int, glm::vec2> landed_; // by touch id
};

} // namespace lw
