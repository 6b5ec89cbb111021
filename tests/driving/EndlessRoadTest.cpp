// The endless road in the driving scene: laid by the level builder instead of
// a mission, laid ahead of the car and taken back behind it with flat object
// counts however far it goes, pooled objects as good as new when laid again,
// the world moved back by whole segments far from the origin, and a chunk
// table that cannot be driven refused.
#include "driving/DrivingWorld.h"

#include "driving/BackGroundCars.h"
#include "driving/EndlessRoad.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <map>

namespace laneway_test {
namespace {

using S = StaticVariables;

class EndlessRoadDrive : public DrivingWorld {
protected:
    EndlessRoad* startRoad(int theme, RoadKind kind = RoadKind::endless) {
        S::selectedRoad = kind;
        startDrive(theme);
        return EndlessRoad::_road;
    }
    // The car's moving root put at `z` and the road brought up to it, as its
    // frame step does after the car moved; no frame runs, so nothing else
    // (traffic, the autopilot's swipes) gets in the way.
    void driveTo(EndlessRoad& road, float z) {
        root->transform().setPosition(glm::vec3(0.0f, 0.0f, z));
        road.advance(z);
    }
    // Drives from the start to `distance` in steps, calling `each` after every step.
    template <class F>
    void driveAlong(EndlessRoad& road, float distance, F each) {
        for (float d = 0.0f; d <= distance; d += 40.0f) {
            driveTo(road, road.worldZ(d));
            each(d);
        }
    }
    // The chunks' objects laid now (not the segments, nor the start gate and
    // the police, which stay for the whole run).
    std::vector<lw::Object*> laid(const EndlessRoad& road) const {
        std::vector<lw::Object*> out;
        for (lw::Object* o : road.object().children())
            if (o->activeSelf() && o->name().rfind("Segment_", 0) != 0 && o->name() != "Start" &&
                o->name() != "StartTrigger" && o->name() != "PoliceCar")
                out.push_back(o);
        return out;
    }
};

TEST_F(EndlessRoadDrive, TheBuilderLaysTheRoadInsteadOfAMission) {
    for (int theme = 1; theme <= 3; ++theme) {
        SCOPED_TRACE(theme);
        EndlessRoad* road = startRoad(theme);
        ASSERT_NE(road, nullptr);
        EXPECT_EQ(&road->object(), find("Levels/Endless"));
        EXPECT_EQ(road->theme(), theme);
        EXPECT_NEAR(road->distance(), 0.0f, 1e-3f);
        EXPECT_NEAR(root->transform().position().z, -4000.0f, 5.0f); // one frame driven
        EXPECT_EQ(root->transform().position().x, 0.0f);
        // No mission was switched on, and chunks lie ahead of the start gate.
        for (const char* group : {"Levels/Stunts", "Levels/GetAway", "Levels/Destruction"})
            EXPECT_FALSE(find(group)->activeSelf()) << group;
        EXPECT_GE(road->chunksLaid(), 2u);
        for (lw::Object* o : laid(*road)) EXPECT_GT(o->transform().position().z, -4100.0f) << o->name();
    }
    // A mission drive has no endless road at all.
    S::selectedRoad = RoadKind::mission;
    startDrive(1);
    EXPECT_EQ(EndlessRoad::_road, nullptr);
    EXPECT_EQ(find("Levels/Endless"), nullptr);
}

TEST_F(EndlessRoadDrive, TheDailyRoadIsTheSameForADayAndTheEndlessOneFollowsTheRunSeed) {
    S::dailyDay = 20813;
    EndlessRoad* daily = startRoad(1, RoadKind::daily);
    ASSERT_NE(daily, nullptr);
    const uint64_t dailySeed = daily->seed();
    const int dailyTheme = daily->theme();
    const uint64_t endlessSeed = startRoad(1)->seed();
    EXPECT_EQ(startRoad(1, RoadKind::daily)->seed(), dailySeed);
    EXPECT_EQ(EndlessRoad::_road->theme(), dailyTheme);
    // The same world seed (a run's --seed) gives the same endless road.
    world->random().seed(5);
    const uint64_t fromFive = startRoad(1)->seed();
    world->random().seed(5);
    EXPECT_EQ(startRoad(1)->seed(), fromFive);
    EXPECT_NE(endlessSeed, dailySeed);
}

size_t treeSize(const lw::Object& o) {
    size_t n = 1;
    for (const lw::Object* c : o.children()) n += treeSize(*c);
    return n;
}

TEST_F(EndlessRoadDrive, ObjectCountsStayFlatOverFiftyKilometres) {
    for (int theme = 1; theme <= 3; ++theme) {
        SCOPED_TRACE(theme);
        EndlessRoad* road = startRoad(theme);
        ASSERT_NE(road, nullptr);
        const size_t outside = world->objectCount() - treeSize(road->object());
        size_t settled = 0, most = 0;
        std::map<std::string, size_t> treeOf; // a laid object's tree size, by its template's root name
        driveAlong(*road, 50000.0f, [&](float d) {
            const size_t now = world->objectCount();
            // Nothing outside the road comes or goes, and every object under
            // it is laid, waiting in a pool, a segment or kept for the run.
            ASSERT_EQ(now - treeSize(road->object()), outside) << d;
            ASSERT_EQ(road->object().children().size(), road->liveTrackObjects() + road->pooledTrackObjects() +
                                                          road->segmentCount() + road->keptTrackObjects() + 1)
                << d;
            for (lw::Object* o : laid(*road)) {
                treeOf[o->name()] = treeSize(*o);
                // What lies ahead reaches layAhead (and a chunk), never more;
                // what is behind goes back at once.
                const float ahead = o->transform().position().z - root->transform().position().z;
                ASSERT_LT(ahead, road->layAhead + 2000.0f) << o->name() << " at " << d;
                ASSERT_GE(ahead, -road->recycleBehind - 0.01f) << o->name() << " at " << d;
            }
            if (d < road->settledAt() + 5000.0f) settled = std::max(settled, now);
            else most = std::max(most, now);
        });
        EXPECT_NEAR(road->distance(), 50000.0f, 40.0f);
        EXPECT_GT(road->chunksLaid(), 40u);
        // Once the road holds as much at a time as it ever will, the pools
        // grow only when a rare run of big chunks holds more at once than
        // ever before: no more than the two largest chunks' objects.
        size_t largest = 0, next = 0;
        for (const EndlessChunk& c : road->_themes[size_t(theme - 1)].chunks) {
            size_t n = 0;
            for (const ChunkItem& item : c.items) {
                const std::string& kind = item.kind.name();
                n += treeOf[kind.substr(kind.rfind('/') + 1)];
            }
            if (n > largest) next = largest, largest = n;
            else next = std::max(next, n);
        }
        EXPECT_GT(next, 0u);
        EXPECT_LE(most, settled + largest + next);
        EXPECT_GT(road->pooledTrackObjects(), 0u);
        EXPECT_EQ(road->segmentCount(), 3u); // the car's own and two ahead
    }
}

TEST_F(EndlessRoadDrive, ObjectsTakenBackAreLaidAgainAsNew) {
    EndlessRoad* road = startRoad(3); // traffic to ram
    ASSERT_NE(road, nullptr);
    // Spoil everything the car has passed the way a drive does: ramps and
    // boosts switch their volumes off, rammed cars theirs, and a car knocked
    // away becomes a simulated body.
    const auto spoil = [&] {
        for (lw::Object* o : laid(*road)) {
            if (o->transform().position().z > root->transform().position().z) continue;
            for (lw::Collider* c : o->getAllInChildren<lw::Collider>(true)) c->setEnabled(false);
            if (auto* traffic = o->get<BackGroundCars>()) traffic->HitOnSide(100.0f);
        }
    };
    bool sawTraffic = false;
    driveAlong(*road, 20000.0f, [&](float) {
        // What was just laid must be as good as new; then spoil it all.
        for (lw::Object* o : laid(*road)) {
            if (o->get<lw::Rigidbody>() && !o->get<BackGroundCars>()) continue; // a board on its way out
            for (lw::Collider* c : o->getAllInChildren<lw::Collider>(true))
                if (!c->enabled() && o->transform().position().z > root->transform().position().z + road->layAhead - 600.0f)
                    FAIL() << o->name() << " laid with a volume off";
            if (auto* traffic = o->get<BackGroundCars>();
                traffic && o->transform().position().z > root->transform().position().z + road->layAhead - 600.0f) {
                sawTraffic = true;
                EXPECT_FALSE(traffic->wasHit());
                EXPECT_GT(traffic->speed, 0.0f);
                EXPECT_TRUE(o->get<lw::Rigidbody>()->isKinematic);
                EXPECT_EQ(o->transform().rotation(), glm::quat(1, 0, 0, 0));
            }
        }
        spoil();
    });
    EXPECT_TRUE(sawTraffic);
}

TEST_F(EndlessRoadDrive, FarFromTheOriginTheWorldMovesBackByWholeSegments) {
    EndlessRoad* road = startRoad(2); // the police follow behind the car
    ASSERT_NE(road, nullptr);
    lw::Object* police = nullptr;
    for (lw::Object* o : road->object().children())
        if (o->name() == "PoliceCar") police = o;
    ASSERT_NE(police, nullptr);
    const float policeAt = police->transform().position().z - road->worldZ(0.0f); // behind the start
    lw::Object* hud = find("Hud");
    const glm::vec3 hudAt = hud->transform().position();
    float lastZ = root->transform().position().z;
    int shifts = 0;
    double shifted = 0.0;
    driveAlong(*road, 70000.0f, [&](float d) {
        const float z = root->transform().position().z;
        if (road->shifted() != shifted) {
            ++shifts;
            const double by = road->shifted() - shifted;
            shifted = road->shifted();
            EXPECT_NEAR(std::fmod(by, double(LevelsManager::segmentLength)), 0.0, 1e-6);
            EXPECT_LT(z, lastZ);
        }
        lastZ = z;
        // World z stays small; the distance along the road survives every shift.
        ASSERT_LE(z - (-4000.0f), road->rebaseAfter + 50.0f);
        ASSERT_NEAR(road->distance(), d, 0.01f);
        ASSERT_NEAR(road->worldZ(d), z, 0.01f);
    });
    EXPECT_GE(shifts, 3);
    // Whatever rides with the road moved with it: the police car still lies
    // where it was left relative to the start, shifted like everything else;
    // the screen did not move.
    EXPECT_LT(policeAt, 0.0f);
    EXPECT_NEAR(police->transform().position().z, road->worldZ(policeAt), 0.01f);
    EXPECT_EQ(hud->transform().position(), hudAt);
    // Segments still join up under the car.
    bool under = false;
    for (lw::Object* o : road->object().children())
        if (o->activeSelf() && o->name().rfind("Segment_", 0) == 0) {
            const lw::Bounds b = o->get<lw::Collider>()->bounds();
            under = under || (b.min.z <= lastZ && lastZ < b.max.z);
        }
    EXPECT_TRUE(under);
}

TEST_F(EndlessRoadDrive, TheRoadSetsTheCruiseSpeedAndHoldsABoostToOne) {
    EndlessRoad* road = startRoad(1);
    ASSERT_NE(road, nullptr);
    steerable();
    gm->_status = gameStatus::started;
    driveTo(*road, road->worldZ(10000.0f));
    gm->_carSpeed = 900.0f; // boosts stacked up
    frame();
    EXPECT_NEAR(root->get<MoveObject>()->speed, road->speedAt(road->distance()), 0.5f);
    EXPECT_LE(gm->_carSpeed, road->speedAt(road->distance()) + ChunkPicker::boostSpeed + 0.5f);
    EXPECT_GT(road->speedAt(10000.0f), road->speedAt(0.0f));
}

TEST_F(EndlessRoadDrive, ATableThatCannotBeDrivenSendsTheDriveBackWithAClearError) {
    // Spoil the table as a designer might: a chunk that retires before it starts.
    S::selectedRoad = RoadKind::endless;
    S::selectedThemeNumber = 1;
    S::selectedLevelNumber = 1;
    S::selectedCartoShow = 1;
    S::tutoShown = "true";
    load("GameScene1");
    lw::LogCapture log;
    std::string error;
    const lw::Template* t = content->findTemplate(LevelsManager::endlessTemplate, &error);
    ASSERT_TRUE(t) << error;
    lw::Object* o = world->instantiate(*t);
    EndlessRoad* road = o->get<EndlessRoad>();
    road->_themes[0].chunks[4].until = 500.0f;
    EXPECT_FALSE(road->begin(1, 1));
    EXPECT_FALSE(road->running());
    EXPECT_NE(log.text().find("_themes[0] (StuntRun): chunks[4] (slalom): until"), std::string::npos)
        << log.text();
    EXPECT_FALSE(road->begin(4, 1));
    EXPECT_NE(log.text().find("no endless road for theme 4"), std::string::npos) << log.text();
}

TEST_F(EndlessRoadDrive, TheTableIsReadWithTheSceneDataRules) {
    // Bad values in the table are the loader's errors, naming file and field.
    struct Case {
        const char* item;
        const char* message;
    };
    const Case cases[] = {
        {R"({"kind": "driving/Ramp", "lane": 2, "z": 0})", "lane"},
        {R"({"kind": "driving/NoSuchThing", "lane": 0, "z": 0})", "driving/NoSuchThing"},
        {R"({"kind": "driving/Ramp", "lane": 0, "z": 0, "size": 3})", "size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        auto bundle = lw::Content::open(LANEWAY_CONTENT_DIR, nullptr);
        const std::string text = std::string(R"({"name": "Endless", "components": [{"type": "EndlessRoad", "_themes": [
            {"name": "T", "roads": ["city1"], "chunks": [{"name": "c", "length": 100, "items": [)") + c.item + "]}]}]}]}";
        bundle->addTemplateText("levels/endless/Bad", text);
        bundle->addSceneText("Bad", R"({"objects": [{"name": "Road", "template": "levels/endless/Bad"}]})");
        lw::World w(bundle.get());
        std::string error;
        EXPECT_FALSE(w.loadSceneNow("Bad", &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find("EndlessRoad"), std::string::npos) << error;
    }
}

} // namespace
} // namespace laneway_test
