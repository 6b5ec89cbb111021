/*
 * Samples the track at the drive's clock and turns the pose into the object's world placement.
 */
#include "driving/GhostCar.h"

#include "driving/GhostRun.h"
#include "platform/app/PageState.h"
#include "platform/core/FieldTraits.h"
#include "platform/math/Euler.h"

LW_REGISTER_COMPONENT(GhostCar);

void GhostCar::declare(lw::TypeBuilder<GhostCar>& t) {
    LW_FIELD(t, body);
    LW_FIELD(t, trackTime);
    LW_FIELD(t, ended);
}

void GhostCar::onLateFrame() { show(GhostRun::time()); }

void GhostCar::show(double t) {
    trackTime = float(t);
    const auto pose = track_.poseAt(t);
    ended = !pose;
    // Equal values mean the body is out of step, so the switch and page write happen only on a
    // change.
    if (lw::Object* b = body.get(); b && b->activeSelf() == ended) {
        b->setActive(!ended);
        // What the page tells its onlookers (the browser test): a ghost on the road or not.
        lw::PageState::set("ghost", ended ? "ended" : "drawn");
    }
    if (!pose) return;
    lw::Transform& tr = transform();
    // Track z is in road coordinates: 1200 with the world shifted back by 500 lands at 700.
    tr.setPosition(glm::vec3(pose->x, pose->y, float(double(pose->z) + GhostRun::zOffset())));
    tr.setRotation(lw::quatFromEuler(glm::vec3(pose->pitch, pose->yaw, pose->roll)));
}
