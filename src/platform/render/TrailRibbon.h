#pragma once
// A ribbon left behind by a moving object: the boost trail. While `emitting`,
// the attach point (`offset` in the object's space) lays down points at least
// `minDistance` apart, the newest always at the object; each point fades and
// narrows to nothing over `lifetime` seconds of game time. Switching emitting
// off lets the tail run out; clear() drops it at once (after a teleport).
//
// The renderer draws it as a strip that turns to face the camera, `width`
// across at the head, colours from startColor (head) to endColor (tail).
#include "platform/core/Engine.h"

#include <glm/glm.hpp>

#include <deque>
#include <vector>

namespace lw {

class TrailRibbon : public Component {
public:
    bool emitting = true;
    float width = 1.2f;
    float lifetime = 0.45f;
    float minDistance = 0.6f;
    glm::vec3 offset{0.0f};
    Color startColor{0.35f, 0.9f, 1.0f, 0.85f};
    Color endColor{0.25f, 0.45f, 1.0f, 0.0f};

    struct Point {
        glm::vec3 position{0.0f};
        float age = 0.0f;
    };
    // Newest first; the first one follows the object while emitting.
    const std::deque<Point>& points() const { return points_; }
    void clear() { points_.clear(); }

    struct StripVertex {
        glm::vec3 position{0.0f};
        float along = 0.0f;  // 0 at the head .. 1 at the end of life
        float across = 0.0f; // 0 on one edge, 1 on the other
        Color color;
    };
    // Two vertices per point (edge 0 then edge 1), head first, for a strip
    // facing `viewer`. Nothing for fewer than two points.
    void buildStrip(const glm::vec3& viewer, std::vector<StripVertex>& out) const;

    // Ribbons with something to draw in `world`.
    static std::vector<TrailRibbon*> allLive(const World& world);

    static constexpr size_t maxPoints = 256;

    void onEnable() override;
    void onDisable() override;
    void onLateFrame() override;
    // Ages the points by dt and follows the object (the late step calls it with the game frame time).
    void step(float dt);

    static void declare(TypeBuilder<TrailRibbon>& t);

private:
    std::deque<Point> points_;
};

} // namespace lw
