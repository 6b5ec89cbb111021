#include "platform/render/TrailRibbon.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/LiveList.h"

#include <algorithm>

namespace lw {

LW_REGISTER_COMPONENT(TrailRibbon);

void TrailRibbon::declare(TypeBuilder<TrailRibbon>& t) {
    LW_FIELD(t, emitting);
    LW_FIELD(t, width).range(0, 100);
    LW_FIELD(t, lifetime).range(0, 60);
    LW_FIELD(t, minDistance).range(0, 100);
    LW_FIELD(t, offset);
    LW_FIELD(t, startColor);
    LW_FIELD(t, endColor);
    t.message("clear", &TrailRibbon::clear);
}

void TrailRibbon::step(float dt) {
    if (!(dt >= 0.0f)) dt = 0.0f;
    for (Point& p : points_) p.age += dt;
    // A point lives `lifetime`; the head does not age while it is being laid.
    const float life = std::max(lifetime, 0.0f);
    while (!points_.empty() && points_.back().age >= life) points_.pop_back();

    if (!emitting) return;
    const glm::vec3 here = transform().transformPoint(offset);
    // The head follows the object; once it is far enough from the point behind
    // it, it stays there and a new head starts.
    if (!points_.empty()) points_[0] = {here, 0.0f};
    if (points_.size() >= 2 && glm::distance(points_[0].position, points_[1].position) >= std::max(minDistance, 1e-4f))
        points_.push_front({here, 0.0f});
    while (points_.size() < 2) points_.push_front({here, 0.0f});
    while (points_.size() > maxPoints) points_.pop_back();
}

void TrailRibbon::buildStrip(const glm::vec3& viewer, std::vector<StripVertex>& out) const {
    if (points_.size() < 2) return;
    const float life = std::max(lifetime, 1e-4f);
    const size_t n = points_.size();
    glm::vec3 lastSide(1, 0, 0);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 p = points_[i].position;
        // Along the ribbon at this point, from its neighbours.
        const glm::vec3 ahead = points_[i == 0 ? 0 : i - 1].position, behind = points_[i + 1 < n ? i + 1 : i].position;
        glm::vec3 along = ahead - behind;
        glm::vec3 side = glm::cross(along, viewer - p);
        const float len = glm::length(side);
        // Seen end-on (or two points in one place) there is no side: keep the last one.
        side = len > 1e-6f ? side / len : lastSide;
        lastSide = side;
        const float t = std::clamp(points_[i].age / life, 0.0f, 1.0f);
        const float half = std::max(width, 0.0f) * 0.5f * (1.0f - t);
        const Color c = lerp(startColor, endColor, t);
        out.push_back({p - side * half, t, 0.0f, c});
        out.push_back({p + side * half, t, 1.0f, c});
    }
}

std::vector<TrailRibbon*> TrailRibbon::allLive(const World& world) {
    std::vector<TrailRibbon*> out;
    for (TrailRibbon* r : LiveList<TrailRibbon>::of(world))
        if (r->points().size() >= 2) out.push_back(r);
    return out;
}

void TrailRibbon::onEnable() {
    LiveList<TrailRibbon>::add(this);
    points_.clear();
}

void TrailRibbon::onDisable() {
    LiveList<TrailRibbon>::remove(this);
    points_.clear();
}

void TrailRibbon::onLateFrame() { step(world().clock().deltaTime); }

} // namespace lw
