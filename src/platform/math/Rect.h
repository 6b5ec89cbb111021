#pragma once
// An axis-aligned rectangle in pixels (or any 2D unit): x, y is the lower-left
// corner with y up, the same space as touch positions. Scene data writes it as
// {"x": 0, "y": 0, "width": 64, "height": 32}.
#include <glm/glm.hpp>

namespace lw {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool empty() const { return !(width > 0.0f) || !(height > 0.0f); }

    // Half-open, so two rectangles that share an edge never both claim a point:
    // left <= x < right and bottom <= y < top. A rectangle of no (or negative)
    // size contains nothing.
    bool contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

    friend bool operator==(const Rect&, const Rect&) = default;

    // Its scene-data fields. B is the engine's record builder (StructBuilder of
    // core/FieldInfo.h), a layer above the maths, so it comes in as a parameter.
    template <class B>
    static void declare(B& s) {
        s.field("x", &Rect::x);
        s.field("y", &Rect::y);
        s.field("width", &Rect::width);
        s.field("height", &Rect::height);
    }
};

} // namespace lw
