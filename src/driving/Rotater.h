#pragma once
// A road piece that takes the car over: when the player's volume reaches it,
// the car's moving root is re-parented (keeping its world placement) under the
// piece's first child, and the root's own alignment then turns it onto that
// child's heading and centre line. The piece makes an empty child of its own
// at its first frame, so a piece without children still has one to give.
#include "platform/core/Engine.h"

class Rotater : public lw::Component {
public:
    void onFirstFrame() override;
    void onTriggerEnter(lw::Collider& other) override;

private:
    lw::ObjectRef _new;
};
