/*
 * Maps each Key to its name and back through one table indexed by the enum value.
 */
#include "platform/input/InputState.h"

#include <array>

namespace lw {
namespace {
// The order must follow Key; a missing entry would be a null pointer that keyFromName() compares
// against.
constexpr std::array<const char*, keyCount> keyNames = {"Escape", "Left", "Right", "Up", "Down", "A",
                                                        "D",      "W",    "S",     "Space", "Enter", "Pause"};
} // namespace

const char* keyName(Key key) {
    const int i = int(key);
    assert(i >= 0 && i < keyCount && "Key value outside the enum: a cast from a raw backend code?");
    return keyNames[std::size_t(i)];
}

std::optional<Key> keyFromName(std::string_view name) {
    for (int i = 0; i < keyCount; ++i)
        if (name == keyNames[std::size_t(i)]) return Key(i);
    return std::nullopt;
}

} // namespace lw
