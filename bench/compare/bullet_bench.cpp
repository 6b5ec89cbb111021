// Our physics step beside Bullet's collision world on the same track.
//
// Both hold the same 5,084 colliders (bench/PhysicsTrack.h: the level's boxes,
// one in seven a trigger, and twenty-one kinematic cars of four boxes each)
// and move the same cars by the same 2.5 units a step. Bullet runs collision
// detection only (btCollisionWorld, btDbvtBroadphase, the default dispatcher;
// no dynamics), in two set-ups:
//   defaults   as it comes: every pair of touching boxes is found and its
//              contact manifold computed, and every box's bounds are refreshed
//              each step;
//   samePairs  told what our world wants: only pairs with a trigger, at least
//              one box on a car and not both on the same car (an overlap
//              filter), and only the moving boxes' bounds refreshed.
// BM_OurStep is the physics step the game runs on that track (bounds, pairs,
// the movers' sweep and the trigger-enter bookkeeping). The table's figure is
// BulletStep/samePairs over OurStep; docs/physics.md lists what differs.
#include "../PhysicsTrack.h"
#include "platform/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace {

using bench::kMovers;
using bench::kTrackColliders;
using bench::Level;

constexpr float kStep = 2.5f; // 150 units per second at 60 frames per second

// Bullet's own pair test, then ours: a trigger among the two, at least one on
// a car, not the same car.
struct SamePairsFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        const int ma = oa->getUserIndex(), mb = ob->getUserIndex();
        const bool trigger = oa->getUserIndex2() || ob->getUserIndex2();
        return trigger && (ma >= 0 || mb >= 0) && ma != mb;
    }
};

struct BulletTrack {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    SamePairsFilter filter;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    struct Part {
        btCollisionObject* object;
        btVector3 offset;
    };
    std::vector<std::vector<Part>> movers;
    std::vector<btVector3> moverPositions;

    BulletTrack(const Level& level, bool samePairs) {
        if (samePairs) {
            world.getPairCache()->setOverlapFilterCallback(&filter);
            world.setForceUpdateAllAabbs(false);
        }
        movers.resize(kMovers);
        for (int i = 0; i < kMovers; ++i) moverPositions.push_back(toBt(level.movers[size_t(i)]->transform().position()));
        for (const Level::Piece& piece : level.pieces) {
            shapes.push_back(std::make_unique<btBoxShape>(toBt(piece.halfExtents)));
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shapes.back().get());
            object->setUserIndex(piece.mover);
            object->setUserIndex2(piece.trigger ? 1 : 0);
            int flags = piece.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
            btVector3 at = toBt(piece.center);
            if (piece.mover >= 0) {
                flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
                object->setActivationState(DISABLE_DEACTIVATION);
                movers[size_t(piece.mover)].push_back({object.get(), at});
                at += moverPositions[size_t(piece.mover)];
            } else {
                flags |= btCollisionObject::CF_STATIC_OBJECT;
                // Asleep, so the told set-up refreshes only the cars' bounds.
                if (samePairs) object->setActivationState(ISLAND_SLEEPING);
            }
            object->setCollisionFlags(flags);
            object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
            if (piece.mover >= 0)
                world.addCollisionObject(object.get(), btBroadphaseProxy::KinematicFilter, btBroadphaseProxy::AllFilter);
            else
                world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                         btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            objects.push_back(std::move(object));
        }
        world.performDiscreteCollisionDetection();
    }
    ~BulletTrack() {
        for (auto& object : objects) world.removeCollisionObject(object.get());
    }

    void step() {
        for (size_t m = 0; m < movers.size(); ++m) {
            btVector3& p = moverPositions[m];
            p.setZ(p.z() > 5000 ? 0 : p.z() + kStep);
            for (const Part& part : movers[m])
                part.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), p + part.offset));
        }
        world.performDiscreteCollisionDetection();
    }

    static btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
};

void BM_BulletStep(benchmark::State& state) {
    Level level(kTrackColliders);
    BulletTrack bullet(level, state.range(0) != 0);
    for (auto _ : state) bullet.step();
    state.counters["colliders"] = double(bullet.objects.size());
    state.counters["pairs"] = double(bullet.world.getPairCache()->getNumOverlappingPairs());
    state.SetLabel(state.range(0) ? "samePairs" : "defaults");
}
BENCHMARK(BM_BulletStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same motion through our world (as BM_PhysicsStep in broadphase_bench).
void BM_OurStep(benchmark::State& state) {
    Level level(kTrackColliders);
    lw::PhysicsWorld& physics = level.world.service<lw::PhysicsWorld>();
    level.world.frame(1.0f / 60.0f);
    for (auto _ : state) {
        for (lw::Object* m : level.movers) {
            glm::vec3 p = m->transform().position();
            p.z = p.z > 5000 ? 0 : p.z + kStep;
            m->transform().setPosition(p);
        }
        physics.physicsStep(level.world);
    }
    state.counters["colliders"] = double(physics.colliderCount());
}
BENCHMARK(BM_OurStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
