#pragma once
// A traffic car. It drives ahead along its heading at its own speed once the
// player is within 350 units, stands still while anything is right in front
// of it, and when the player hits it, takes the player's speed, switches its
// contact volumes off and spins to a stop.
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

class BackGroundCars : public lw::Component {
public:
    float speed = 0.0f; // units per second; 0 or less stands still
    lw::Ref<lw::Collider> _leftColl, _rightColl, _backColl; // the "Side" and "BackSide" volumes
    lw::Ref<lw::MeshRenderer> _mat; // optional body renderer; its second material takes _color
    lw::Color _color{1, 1, 1, 1};

    void onFirstFrame() override;
    void onFrame() override;

    // Called for back and side hits, with the mission speed at the impact.
    void HitOnBackSide(float val);
    // A physics knock-away (a pushed body instead of the spin).
    void HitOnSide(float val);

    bool wasHit() const { return gotHit; }
    // Makes a car taken back from a stretch of road the car has left drive
    // again as new, at `newSpeed`: not hit, its volumes on (the endless road's pool).
    void reuse(float newSpeed);

    static void declare(lw::TypeBuilder<BackGroundCars>& t);

private:
    void switchCollidersOff();

    bool gotHit = false;
    lw::ObjectRef _player;
};
