#pragma once
// Keeps a shadow at a fixed offset from the object it belongs to, turned with
// that object's heading only: the pitch and roll of a jumping, rolling car do
// not tip its shadow.
#include "platform/core/Engine.h"

class ShadowFollow : public lw::Component {
public:
    lw::ObjectRef _target;        // the object followed
    float x = 0.0f, y = 0.0f, z = 0.0f; // offset from its position

    void onFrame() override;

    static void declare(lw::TypeBuilder<ShadowFollow>& t);
};
