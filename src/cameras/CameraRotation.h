#pragma once
// Keeps one local rotation axis of an object within a band of angles around
// the angle it started with. Once the angle leaves the band it is put back
// on the nearer end, and the other angles are levelled (see the late step).
#include "platform/core/Engine.h"

LW_ENUM(ConstraintAxis, X, Y, Z);

class CameraRotation : public lw::Component {
public:
    ConstraintAxis axis = ConstraintAxis::X;
    float min = 0.0f; // degrees, relative to the starting angle
    float max = 0.0f;

    void onFirstFrame() override;
    void onLateFrame() override;

    static void declare(lw::TypeBuilder<CameraRotation>& t);

private:
    int index() const { return int(axis); }

    glm::vec3 rotateAround{1.0f, 0.0f, 0.0f};
    glm::quat minQuaternion{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat maxQuaternion{1.0f, 0.0f, 0.0f, 0.0f};
    float range = 0.0f;
    lw::Transform* thisTransform = nullptr;
};
