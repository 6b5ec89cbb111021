/*
 * Keeps the single stored InputState; until the first setState(), readers see its defaults.
 */
#include "platform/input/Input.h"

namespace lw {
namespace {
InputState& current() {
    static InputState s;
    return s;
}
} // namespace

const InputState& Input::state() { return current(); }

void Input::setState(const InputState& state) { current() = state; }

} // namespace lw
