/*
 * Works out where a sliding element waits and issues one move tween per enabled axis. The
 * coordinate returned by the first step is what the two tween steps expect as their resting value.
 */
#include "ui/UISlide.h"

#include "platform/tween/Tween.h"

float UISlide::moveOffRest(lw::Transform& t, float distance) const {
    glm::vec3 p = t.position();
    float rest = 0.0f;
    if (xDir) {
        rest = p.x;
        // With rest 0.5 and distance 1, left waits at -0.5 and right at 1.5.
        p.x = left ? p.x - distance : p.x + distance;
    }
    if (yDir) {
        rest = p.y;
        p.y = up ? p.y + distance : p.y - distance;
    }
    t.setPosition(p);
    return rest;
}

void UISlide::slideIn(lw::Object* o, float rest, lw::TweenOptions how) const {
    // Limits the tween to x, so the zeros given for y and z are not targets.
    how.axes = lw::Axes::x;
    if (xDir) lw::Tween::moveTo(o, {rest, 0.0f, 0.0f}, how);
    how.axes = lw::Axes::y;
    if (yDir) lw::Tween::moveTo(o, {0.0f, rest, 0.0f}, how);
}

void UISlide::slideOut(lw::Object* o, float rest, lw::TweenOptions how) const {
    how.axes = lw::Axes::x;
    if (xDir) lw::Tween::moveTo(o, {left ? rest - 1.0f : rest + 1.0f, 0.0f, 0.0f}, how);
    how.axes = lw::Axes::y;
    if (yDir) lw::Tween::moveTo(o, {0.0f, up ? rest + 1.0f : rest - 1.0f, 0.0f}, how);
}
