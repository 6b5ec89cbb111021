// Declared ranges: a number outside its field's range (or beyond what a float
// holds) is refused with the loader's usual message naming the file, the
// object, the component and the field; every value of the real bundle passes.
#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One refused value. It is pasted into the scene text as raw JSON, so it can be a number, an array
// or a record. The name becomes part of the test's name, so it must be unique and hold only
// letters, digits or underscores.
struct RangeCase {
    const char* name;
    const char* component;
    const char* field;
    const char* value;
    const char* expected; // the end of the one error message
};

// Adds nothing to the base; it gives the suite its name and ties it to RangeCase.
class OutOfRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(OutOfRange, IsRefusedNamingFileObjectComponentAndField) {
    const RangeCase& c = GetParam();
    auto content = lw::Content::empty();
    // The component sits on a child, so the message has to give the path Car/Body and not just the
    // name of one object.
    content->addSceneText("Bad", std::string(R"({"objects": [{"name": "Car", "children": [{"name": "Body", "components": [{"type": ")") +
                                     c.component + "\", \"" + c.field + "\": " + c.value + "}]}]}]}");
    lw::World w(content.get());
    lw::LogCapture log;
    std::string error;
    EXPECT_FALSE(w.loadSceneNow("Bad", &error));
    // Car itself is valid, yet it must not stay in the world when its child is refused.
    EXPECT_EQ(w.objectCount(), 0u) << "nothing half-loaded";
    // Ends with the opening quote of the field name; the case's expected text carries on from the
    // name itself. An array item adds its index, as in size[1], and a record its member, as in
    // custom.count.
    const std::string where = "scenes/Bad.json: object \"Car/Body\": component " + std::string(c.component) + ", field \"";
    // Position 0 means that the message begins with the file, with nothing put before it.
    EXPECT_EQ(error.find(where), 0u) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
}

// Values come back in the writer's own form, so 1e300 is expected as 1e+300. A float holds up to
// about 3.4e38: 1e20 fits and is refused only by a declared range, while 1e39 and 1e300 do not fit
// at all. The colour case names the field without an index.
INSTANTIATE_TEST_SUITE_P(
    Values, OutOfRange,
    ::testing::Values(
        RangeCase{"hugeSpeed", "BackGroundCars", "speed", "1e300", "speed\": 1e+300 is out of range; expected 0 to 1000"},
        RangeCase{"negativeSpeed", "Bus", "_speed", "-1e20", "_speed\": -1e+20 is out of range; expected 0 to 1000"},
        RangeCase{"carSpeed", "GameManager", "_carSpeed", "1e20", "_carSpeed\": 1e+20 is out of range"},
        RangeCase{"laneLimit", "SwipeScriptnew", "_max", "1e20", "_max\": 1e+20 is out of range; expected -1000 to 1000"},
        RangeCase{"sizeItem", "BoxCollider", "size", "[1, -1e20, 1]", "size[1]\": -1e+20 is out of range; expected 0 to 100000"},
        RangeCase{"baseField", "BoxCollider", "center", "[0, 0, 1e300]", "center[2]\": 1e+300 is out of range"},
        RangeCase{"duration", "TrailRibbon", "lifetime", "1e20", "lifetime\": 1e+20 is out of range; expected 0 to 60"},
        RangeCase{"negativeDuration", "MoveUIBase", "delay", "-1", "delay\": -1 is out of range; expected 0 to 60"},
        RangeCase{"countInRecord", "ParticleBurst", "custom", R"({"count": 1e20})", "custom.count\": 1e+20 is out of range"},
        RangeCase{"countItem", "GarageUIController", "carCostMoney", "[1000, -5]", "carCostMoney[1]\": -5 is out of range"},
        RangeCase{"level", "LevelsManager", "selectedLevel", "1e20", "selectedLevel\": 1e+20 is out of range"},
        // A float field without a range still refuses what a float cannot hold.
        RangeCase{"beyondFloat", "CameraFollow", "yOffset", "1e300", "yOffset\": 1e+300 is too large for a number field"},
        RangeCase{"beyondFloatInColour", "DirectionalLight", "color", "[1, 1e39, 1]", "color\": 1e+39 is too large for a number field"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FieldRanges, EveryValueOfTheBundlePasses) {
    std::string error;
    auto content = lw::Content::open(LANEWAY_CONTENT_DIR, &error);
    ASSERT_TRUE(content) << error;
    // The world gets a bare pointer, so content is declared first and is destroyed after it.
    lw::World w(content.get());
    lw::LogCapture log;
    // (The sample's own components are part of the app, not of these tests.)
    const auto sample = [](const std::string& name) { return name.find("Sample") != std::string::npos; };
    // Templates are checked on their own, so one that no scene uses is covered too.
    for (const std::string& name : content->templateNames()) {
        if (sample(name)) continue;
        const lw::Template* t = content->findTemplate(name, &error);
        ASSERT_TRUE(t) << error;
        EXPECT_TRUE(lw::SceneLoader::checkTemplate(w, *t, &error)) << error;
    }
    for (const std::string& name : content->sceneNames()) {
        if (sample(name)) continue;
        std::vector<lw::Object*> roots;
        // EXPECT lets the loop go on after a bad scene, so one run reports every scene that fails.
        EXPECT_TRUE(lw::SceneLoader::stageScene(w, *content, name, &roots, &error)) << error;
        // Staged roots are taken out again before the next scene, so that scenes do not pile up in
        // the one world.
        for (lw::Object* r : roots) w.unstage(r);
    }
}

} // namespace
