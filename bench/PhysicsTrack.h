#pragma once
// The level-sized track the physics benchmarks share: 5,000 colliders along z
// from 0 to 5,000 with x in [-10, 10], and the player and twenty traffic cars
// moving along it. `Track` is the bare boxes (for the broadphase alone);
// `Level` is the same track in a World as the level builder lays it, with the
// movers' colliders as the game's cars carry them.
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BroadPhase.h"
#include "platform/physics/Rigidbody.h"

#include <random>
#include <vector>

namespace bench {

constexpr int kTrackColliders = 5000;
constexpr int kMovers = 21; // the player and twenty traffic cars

struct Track {
    std::vector<lw::Bounds> boxes; // statics first, then movers
    explicit Track(int statics) {
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> x(-10, 10), z(0, 5000), unit(0, 1);
        for (int i = 0; i < statics; ++i) {
            glm::vec3 e(0.25f + unit(rng) * 2, 0.25f + unit(rng), 0.25f + unit(rng) * 2);
            if (i % 50 == 0) e = {10, 0.5f, 25}; // road pieces under the rest
            boxes.push_back(lw::Bounds::fromCenterExtents({x(rng), e.y, z(rng)}, e));
        }
        for (int i = 0; i < kMovers; ++i)
            boxes.push_back(lw::Bounds::fromCenterExtents({-7.0f + 7.0f * float(i % 3), 0.75f, 100.0f + 40.0f * float(i)},
                                                         {1, 0.75f, 2}));
    }
    // One frame of motion: every mover advances; at the end of the track it starts over.
    void advance(size_t first) {
        for (size_t i = first; i < boxes.size(); ++i) {
            glm::vec3 d(0, 0, 2.5f); // 150 units per second at 60 frames per second
            if (boxes[i].min.z > 5000) d.z = -5000;
            boxes[i] = {boxes[i].min + d, boxes[i].max + d};
        }
    }
};

// A World holding the track as a level builder lays it: segment roots with
// collider children, a player with a trigger on a kinematic moving root, and
// traffic cars with side and rear triggers.
struct Level {
    // What was laid, so another collision library can be given the same
    // colliders: a world centre (for a mover's part, its offset from the
    // mover's root), half extents, the trigger flag and the mover it rides on.
    struct Piece {
        glm::vec3 center, halfExtents;
        bool trigger;
        int mover; // -1: level geometry
    };
    lw::World world;
    std::vector<lw::Object*> movers;
    std::vector<Piece> pieces;
    explicit Level(int colliders) {
        Track t(colliders);
        lw::Object* segment = nullptr;
        for (int i = 0; i < colliders; ++i) {
            if (i % 50 == 0) segment = world.createObject("Segment");
            const lw::Bounds& b = t.boxes[size_t(i)];
            lw::Object* o = world.createObject("Piece", segment);
            o->transform().setPosition(b.center());
            auto* c = o->add<lw::BoxCollider>();
            c->size = b.size();
            c->isTrigger = i % 7 == 0; // boosts, ramps, start and end volumes
            pieces.push_back({b.center(), b.extents(), c->isTrigger, -1});
        }
        for (int i = 0; i < kMovers; ++i) {
            lw::Object* root = world.createObject(i == 0 ? "MovingRoot" : "Traffic");
            root->transform().setPosition({-7.0f + 7.0f * float(i % 3), 0, 100.0f + 40.0f * float(i)});
            root->add<lw::Rigidbody>()->isKinematic = true;
            for (int k = 0; k < 4; ++k) {
                lw::Object* part = world.createObject("Part", root);
                part->transform().setLocalPosition({k == 1 ? -1.2f : (k == 2 ? 1.2f : 0.0f), 0.75f, k == 3 ? -2.2f : 0.0f});
                auto* c = part->add<lw::BoxCollider>();
                c->size = k == 0 ? glm::vec3(2, 1.5f, 4) : glm::vec3(0.4f, 1.5f, 4);
                c->isTrigger = k != 0;
                pieces.push_back({part->transform().localPosition(), c->size * 0.5f, c->isTrigger, i});
            }
            movers.push_back(root);
        }
        world.frame(1.0f / 60.0f);
    }
};

} // namespace bench
