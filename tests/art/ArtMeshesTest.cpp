// The game's meshes: well formed, of the sizes the levels and scenes are
// built around, the road's marks between the lanes, the vehicles on their wheels.
#include "art/BuildingMeshes.h"
#include "art/CarMeshes.h"
#include "art/Lanes.h"
#include "art/PropMeshes.h"
#include "art/RoadMeshes.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string_view>
#include <vector>

namespace lw {
namespace {

// Tells white road paint from asphalt by vertex colour: all three channels must be above 240, so a
// yellow or grey vertex does not count.
bool isLine(const MeshVertex& v) { return v.color.r > 240 && v.color.g > 240 && v.color.b > 240; }

// Every kind's list is what it registers: the built-in set is those lists
// and the engine's four unit shapes, each name once.
TEST(ArtMeshes, EachKindRegistersTheMeshesItLists) {
    std::vector<std::string> want{"box", "cylinder", "plane", "wedge"};
    // Copies each names array into a vector, because arrays of different lengths are different
    // types and could not share one initializer list.
    for (auto list : {std::vector<std::string_view>(CarMeshes::names.begin(), CarMeshes::names.end()),
                      std::vector<std::string_view>(RoadMeshes::names.begin(), RoadMeshes::names.end()),
                      std::vector<std::string_view>(BuildingMeshes::names.begin(), BuildingMeshes::names.end()),
                      std::vector<std::string_view>(PropMeshes::names.begin(), PropMeshes::names.end())})
        for (std::string_view n : list) want.emplace_back(n);
    // Only the wanted list is sorted. The other keeps the order of builtInNames(), so the
    // comparison also requires that function to return its names sorted.
    std::sort(want.begin(), want.end());
    std::vector<std::string> have;
    for (const std::string& n : MeshLibrary::builtInNames())
        if (n.rfind("test_", 0) != 0) have.push_back(n); // the registry's own test adds one
    EXPECT_EQ(have, want);
}

TEST(ArtMeshes, EveryBuiltInMeshIsWellFormed) {
    // A lower bound on the set, since with an empty registry the loop below would check nothing
    // and pass.
    ASSERT_GE(MeshLibrary::builtInNames().size(), 25u);
    for (const std::string& name : MeshLibrary::builtInNames()) {
        SCOPED_TRACE(name);
        const Mesh* m = MeshLibrary::builtIn(name);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->name(), name);
        ASSERT_GT(m->triangleCount(), 0u);
        EXPECT_EQ(m->indices().size() % 3, 0u);
        // An index equal to the vertex count is already out of range. This stops the test at once,
        // because later steps rely on a sound mesh.
        for (uint32_t i : m->indices()) ASSERT_LT(i, m->vertices().size());
        // The index where the next submesh must begin. If the first covers 300 indices from 0, the
        // second must start at 300; a gap or an overlap fails there, and the total afterwards must
        // reach the end of the index list.
        uint32_t covered = 0;
        for (const SubMesh& s : m->subMeshes()) {
            EXPECT_EQ(s.firstIndex, covered);
            covered += s.indexCount;
        }
        EXPECT_EQ(covered, m->indices().size());
        // Counted rather than checked one by one, so a mesh with bad normals gives one failure
        // line and not one per vertex.
        int bad = 0;
        for (const MeshVertex& v : m->vertices()) bad += std::abs(glm::length(v.normal) - 1.0f) > 1e-4f;
        EXPECT_EQ(bad, 0) << "normals of other than unit length";
        EXPECT_LT(m->triangleCount(), 3000u) << "low poly";
        // Compares pointers, not contents: a second request must return the very same object.
        EXPECT_EQ(MeshLibrary::builtIn(name), m) << "built once and shared";
    }
}

// The sizes level code and scenes are built around.
TEST(ArtMeshes, NamedMeshesHaveTheirDocumentedBounds) {
    struct Case {
        const char* name;
        glm::vec3 min, max;
    };
    // Short names for the table: the outer edge of the pavement and the height of the kerb, which
    // bound the road tiles in x and y.
    const float e = RoadMeshes::sidewalkHalfWidth, k = RoadMeshes::kerbHeight;
    // Bounds are in the mesh's own space, with y up. Road tiles and the tunnel begin at z = 0 and
    // run forward for their length, while ramps, gates and buildings are centred on z = 0. Vehicle
    // bodies start above y = 0 because their wheels are a separate mesh.
    const Case cases[] = {
        {"wheel", {-0.21f, -0.49f, -0.5f}, {0.21f, 0.49f, 0.5f}},
        {"road", {-e, 0, 0}, {e, k, RoadMeshes::tileLength}},
        {"road_short", {-e, 0, 0}, {e, k, RoadMeshes::shortTileLength}},
        {"road_country", {-e, 0, 0}, {e, k, RoadMeshes::tileLength}},
        {"road_country_short", {-e, 0, 0}, {e, k, RoadMeshes::shortTileLength}},
        {"road_plaza", {-e, 0, 0}, {e, k, RoadMeshes::tileLength}},
        {"road_plaza_short", {-e, 0, 0}, {e, k, RoadMeshes::shortTileLength}},
        {"road_desert", {-e, 0, 0}, {e, k, RoadMeshes::tileLength}},
        {"road_desert_short", {-e, 0, 0}, {e, k, RoadMeshes::shortTileLength}},
        {"tunnel", {-13.5f, 0, 0}, {13.5f, 18.6f, RoadMeshes::tileLength}},
        {"ramp", {-3, 0, -5}, {3, 2.7f, 5}},
        {"boost_pad", {-2.5f, 0, -4}, {2.5f, 0.12f, 4}},
        {"board", {-3, 0, -0.75f}, {3, 1.85f, 0.75f}},
        {"barrier", {-2.5f, 0, -0.6f}, {2.5f, 2.52f, 0.6f}},
        {"gate_start", {-13.3f, 0, -0.7f}, {13.3f, 19.15f, 0.7f}},
        {"gate_finish", {-13.3f, 0, -0.7f}, {13.3f, 19.15f, 0.7f}},
        {"car_sports", {-1.17f, 0.24f, -2.5f}, {1.17f, 1.3f, 2.5f}},
        {"car_muscle", {-1.27f, 0.3f, -2.8f}, {1.27f, 1.55f, 2.8f}},
        {"car_pickup", {-1.27f, 0.46f, -2.9f}, {1.27f, 2.21f, 2.9f}},
        {"car_buggy", {-0.95f, 0.56f, -2.05f}, {0.95f, 1.95f, 2.17f}},
        {"car_super", {-1.27f, 0.16f, -2.7f}, {1.27f, 1.34f, 2.7f}},
        {"car_traffic", {-1.22f, 0.28f, -2.6f}, {1.22f, 1.62f, 2.6f}},
        {"car_police", {-1.22f, 0.28f, -2.6f}, {1.22f, 1.92f, 2.6f}},
        {"bus", {-1.45f, 0.34f, -6.12f}, {1.45f, 3.6f, 6.12f}},
        {"building_shop", {-7.4f, 0, -6.4f}, {7.4f, 9.95f, 6.4f}},
        {"building_block", {-8.15f, 0, -6.15f}, {8.15f, 21.95f, 6.15f}},
        {"building_tower", {-5.15f, 0, -5.15f}, {5.15f, 46.4f, 5.15f}},
        {"building_apartment", {-7.2f, 0, -6.2f}, {7.2f, 26.85f, 6.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh* m = MeshLibrary::builtIn(c.name);
        ASSERT_NE(m, nullptr);
        for (int i = 0; i < 3; ++i) {
            // The tolerance is just over 0.01, the finest step in the table's figures, so rounding
            // there does not fail the test.
            EXPECT_NEAR(m->boundsMin()[i], c.min[i], 0.011f) << "axis " << i;
            EXPECT_NEAR(m->boundsMax()[i], c.max[i], 0.011f) << "axis " << i;
        }
    }
    // Props stand on the ground.
    for (const char* name : {"rock", "tree", "lamp_post", "mesa", "cactus", "bush"}) EXPECT_NEAR(MeshLibrary::builtIn(name)->boundsMin().y, 0.0f, 1e-4f) << name;
}

// Lane centres must lie one lane width apart, and all eight road tiles must paint their marks to
// suit them, since levels mix tile styles and lengths along one road.
TEST(ArtMeshes, TheRoadHasThreeLanesOfSevenWithMarksBetweenThem) {
    ASSERT_EQ(Lanes::centers[1] - Lanes::centers[0], Lanes::width);
    ASSERT_EQ(Lanes::centers[2] - Lanes::centers[1], Lanes::width);
    for (const char* name : {"road", "road_short", "road_country", "road_country_short", "road_desert", "road_desert_short", "road_plaza", "road_plaza_short"}) {
        SCOPED_TRACE(name);
        const Mesh* road = MeshLibrary::builtIn(name);
        // Distances from the middle of the road at which white vertices lie. Taking the absolute
        // value folds left and right together, and the set's order lets the edges of the dashed
        // marks be looked up below.
        std::set<float> markEdges;
        // Counts vertices of the marks between lanes, so a tile without any cannot pass merely
        // because the loop found nothing to object to.
        int dashed = 0;
        for (const MeshVertex& v : road->vertices()) {
            if (v.position.y != 0.0f || v.normal.y < 0.99f) continue; // the road surface only
            if (isLine(v)) {
                const float ax = std::abs(v.position.x);
                markEdges.insert(ax);
                // No mark on a lane: every mark is within 0.5 of a lane boundary or the edge.
                const bool between = std::abs(ax - 3.5f) <= 0.16f;
                // The edge line covers 10.0 to 10.3, with 0.01 of slack at either side.
                const bool edge = ax >= 9.99f && ax <= 10.31f;
                EXPECT_TRUE(between || edge) << "a white mark at x = " << v.position.x;
                // The edge line is the closest case: its inner side at 10.0 lies exactly 3.0 from
                // the outer lane centre at 7, hence the small allowance for rounding. The dashed
                // marks at 3.35 and 3.65 stay 3.35 away from their nearest centres.
                for (float lane : Lanes::centers) EXPECT_GE(std::abs(v.position.x - lane), 3.0f - 1e-4f);
                if (between) {
                    ++dashed;
                    // Dashes are 5 long every 10, from z = 0, so tiles of either length join up.
                    const float phase = std::fmod(v.position.z, RoadMeshes::laneDashPeriod);
                    // A dash corner at z = 15 has phase 5 and passes, one at z = 17 has phase 7
                    // and fails. The second half of the condition is for a corner at a multiple of
                    // 10 whose z was rounded slightly down, which gives a phase just under 10
                    // instead of 0.
                    EXPECT_TRUE(phase <= 5.0f + 1e-3f || phase >= 10.0f - 1e-3f) << "z = " << v.position.z;
                }
            } else {
                // Any other upward vertex at height 0 belongs to the asphalt and must not reach
                // beyond the road's half width, where the kerb begins.
                EXPECT_LE(std::abs(v.position.x), RoadMeshes::roadHalfWidth + 1e-4f) << "the asphalt is flat";
            }
        }
        EXPECT_GT(dashed, 0);
        // Marks are 0.3 wide, centred on x = +-3.5, halfway between lane centres.
        EXPECT_NEAR(*markEdges.lower_bound(3.0f), 3.35f, 1e-4f);
        // The largest edge below 4 is the outer side of the dashed mark, as the smallest from 3 up
        // is its inner side; together they fix the mark's width and place.
        EXPECT_NEAR(*std::prev(markEdges.lower_bound(4.0f)), 3.65f, 1e-4f);
        // Kerbs are raised and the pavement reaches the outer edge.
        EXPECT_NEAR(road->boundsMax().y, RoadMeshes::kerbHeight, 1e-5f);
        EXPECT_NEAR(road->boundsMax().x, RoadMeshes::sidewalkHalfWidth, 1e-5f);
    }
}

TEST(ArtMeshes, VehiclesSitOnTheirWheelsFacingPlusZ) {
    const char* vehicles[] = {"car_sports", "car_muscle", "car_pickup", "car_buggy", "car_super",
                              "car_traffic", "car_police", "bus"};
    for (const char* name : vehicles) {
        SCOPED_TRACE(name);
        const Mesh* m = MeshLibrary::builtIn(name);
        const CarMeshes::Layout* layout = CarMeshes::layout(name);
        ASSERT_NE(layout, nullptr);
        // The body mesh has no wheels, so its lowest point must leave a gap. The lowest in the
        // table above, car_super at 0.16, still clears the limit.
        EXPECT_GT(m->boundsMin().y, 0.1f) << "the body clears the ground";
        // Half a lane is 3.5; the widest vehicle, the bus, measures 2.9.
        EXPECT_LT(m->boundsSize().x, Lanes::width * 0.5f) << "fits a lane with room to spare";
        // The order is front left, front right, back left, back right, with left at negative x and
        // front at positive z. Code that treats wheels by index depends on it.
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 w = layout->wheels[size_t(i)];
            EXPECT_FLOAT_EQ(w.y, layout->wheelRadius) << "wheel " << i << " touches the ground";
            EXPECT_EQ(w.x < 0, i % 2 == 0) << "left wheels first";
            EXPECT_EQ(w.z > 0, i < 2) << "front wheels first";
            // A wheel may reach at most 0.05 beyond the body's front bound along z.
            EXPECT_LT(std::abs(w.z) + layout->wheelRadius, m->boundsMax().z + 0.05f);
            // Estimates the wheel's outer face. The wheel mesh is about 0.2 wide to either side of
            // its centre and shrinks with its radius, so a wheel of half the mesh's radius adds
            // 0.1. The face may lie at most 0.1 inside the body's side, or the wheel would vanish
            // under the body.
            EXPECT_GT(std::abs(w.x) + 0.2f * layout->wheelRadius / CarMeshes::wheelMeshRadius,
                      m->boundsMax().x - 0.1f) << "at the body's side";
        }
        // Head lamps (pale) at the front, tail lamps (red) at the back.
        float headZ = 0, tailZ = 0;
        int heads = 0, tails = 0;
        for (const MeshVertex& v : m->vertices()) {
            // The upper limit on blue keeps white body paint, whose blue is 255, from counting as
            // a lamp.
            if (v.color.r > 250 && v.color.g > 240 && v.color.b > 190 && v.color.b < 230) headZ += v.position.z, ++heads;
            if (v.color.r > 230 && v.color.g < 60 && v.color.b < 60) tailZ += v.position.z, ++tails;
        }
        // Besides requiring lamps, these two stop the test before the averages below could divide
        // by zero.
        ASSERT_GT(heads, 0);
        ASSERT_GT(tails, 0);
        EXPECT_GT(headZ / float(heads), 0.0f);
        EXPECT_LT(tailZ / float(tails), 0.0f);
    }
    // The layout lookup must answer null both for a mesh that exists but is no vehicle and for an
    // unknown name, so that callers can use it to tell vehicles apart.
    EXPECT_EQ(CarMeshes::layout("box"), nullptr);
    EXPECT_EQ(CarMeshes::layout("no such car"), nullptr);
}

// A car's paint comes from its material, which shows where the vertex colour is white. The test
// therefore sums the visible surface by colour, and then compares the outer sizes of the cars in
// pairs.
TEST(ArtMeshes, TheFivePlayerCarsAreDistinctAndTakeTheMaterialColour) {
    const char* cars[] = {"car_sports", "car_muscle", "car_pickup", "car_buggy", "car_super"};
    for (size_t a = 0; a < 5; ++a) {
        const Mesh* m = MeshLibrary::builtIn(cars[a]);
        // White (the material colour) covers more of what is seen than any other colour.
        std::map<uint32_t, float> area;
        for (size_t t = 0; t < m->triangleCount(); ++t) {
            const MeshVertex &p = m->vertices()[m->indices()[t * 3]], &q = m->vertices()[m->indices()[t * 3 + 1]],
                             &r = m->vertices()[m->indices()[t * 3 + 2]];
            if (p.normal.y < -0.5f) continue; // undersides are never seen
            // Packs the colour into one number, red highest, so white becomes 0xffffff. The first
            // corner stands for the whole triangle, in colour here and in facing above.
            const uint32_t key = uint32_t(p.color.r) << 16 | uint32_t(p.color.g) << 8 | p.color.b;
            // The cross product's length is twice the triangle's area. The factor is the same for
            // all colours, so it does not affect which is largest.
            area[key] += glm::length(glm::cross(q.position - p.position, r.position - p.position));
        }
        const auto widest = std::max_element(area.begin(), area.end(),
                                             [](const auto& x, const auto& y) { return x.second < y.second; });
        EXPECT_EQ(widest->first, 0xffffffu) << cars[a] << ": the body takes the material colour";
        // Starting after a compares each pair once and never a car with itself.
        for (size_t b = a + 1; b < 5; ++b) {
            const glm::vec3 d = glm::abs(m->boundsSize() - MeshLibrary::builtIn(cars[b])->boundsSize());
            // A difference along one axis is enough. By the table above, car_muscle and car_super
            // are equally wide and 0.07 apart in height, but 5.6 against 5.4 long, and that 0.2
            // passes.
            EXPECT_GT(std::max({d.x, d.y, d.z}), 0.15f) << cars[a] << " and " << cars[b] << " have one shape";
        }
    }
}

} // namespace
} // namespace lw
