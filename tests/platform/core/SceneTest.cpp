/*
 * Loads scenes and templates from JSON held in memory and checks what the world contains
 * afterwards, from field values and references to the order of lifecycle calls. The Scenes fixture
 * fills a content bundle and builds a world on it; its tests load by name, at once or at the end
 * of a frame, and then look at objects, the journal or a dump. Broken scenes run as a table of
 * cases against a world with a good scene already loaded, which has to survive. The last tests
 * turn to the bundle: sharing decoded scenes, preparing them in steps and refusing paths.
 */
#include "Probe.h"

#include "platform/core/Dump.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/SceneDesc.h"

#include <gtest/gtest.h>

namespace {

// These names are what scene text and dumps use for the values, and the error for an unknown one
// lists them in this order.
LW_ENUM(Mode, calm, busy, wild);

// An element of the Holder's list. The default length is not zero, so a test can tell a field that
// was left out from one that was zeroed.
struct Record {
    int kind = 0;
    float length = 1.0f;
    static void declare(lw::StructBuilder<Record>& s) {
        LW_FIELD(s, kind);
        LW_FIELD(s, length);
    }
};

// Holds one field of every kind the loader knows.
class Holder : public lw::Component {
public:
    // Scene text writes references as object paths. This one resolves to the object itself, while
    // probe resolves to the Probe on the object at the path, so loading fails if that object has
    // none.
    lw::ObjectRef target;
    lw::Ref<Probe> probe;
    lw::TemplateRef prefab;
    std::vector<int> list;
    Mode mode = Mode::calm;
    lw::Color tint;
    glm::vec3 offset{0.0f};
    // The scalar part comes first, so this is the identity, no rotation.
    glm::quat turn{1, 0, 0, 0};
    std::vector<Record> records;
    std::vector<lw::ObjectRef> targets;
    // The declared names are the keys accepted in scene text and shown in a dump; a key that was
    // not declared fails the load as an unknown field.
    static void declare(lw::TypeBuilder<Holder>& t) {
        LW_FIELD(t, target);
        LW_FIELD(t, probe);
        LW_FIELD(t, prefab);
        LW_FIELD(t, list);
        LW_FIELD(t, mode);
        LW_FIELD(t, tint);
        LW_FIELD(t, offset);
        LW_FIELD(t, turn);
        LW_FIELD(t, records);
        LW_FIELD(t, targets);
    }
};
LW_REGISTER_COMPONENT(Holder);

// Gives each test a fresh bundle and world and an empty journal. No scene is loaded yet, so a test
// picks its own, and it may add or replace texts in the bundle first.
class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        Journal::clear();
        content = lw::Content::empty();
        // The position in this list is the layer's number: Obstacle is 2.
        content->setLayers({"Default", "UI", "Obstacle"});
        // The position here is the build index, so loadScene(0) means First.
        content->setBuildList({"First", "Second"});
        // Keeper is persistent and Old is not, so a later load shows both outcomes. Their labels
        // tell their lines apart in the journal.
        content->addSceneText("First", R"({"objects": [
            {"name": "Keeper", "persistent": true, "components": [{"type": "Probe", "label": "keeper"}]},
            {"name": "Old", "components": [{"type": "Probe", "label": "old"}]}
        ]})");
        // The Holder's references cover an inactive child, an object with the wanted component and
        // the Holder itself. CarCopy comes from a template and overrides its position.
        content->addSceneText("Second", R"({"objects": [
            {"name": "New", "layer": "Obstacle", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
             "components": [{"type": "Probe", "label": "new"}],
             "children": [{"name": "Inner", "active": false, "components": [{"type": "Probe", "label": "inner"}]}]},
            {"name": "Holder", "components": [{"type": "Holder",
                "target": "New/Inner", "probe": "New", "prefab": "Car", "list": [1, 2, 3], "mode": "busy",
                "tint": "#ff8000", "offset": [0, 1, 0], "turn": [0, 180, 0],
                "records": [{"kind": 2}, {"kind": 3, "length": 4.5}], "targets": ["New", "Holder"]}]},
            {"name": "CarCopy", "template": "Car", "position": [0, 0, 50]}
        ]})");
        // The target names a child written after the component, so it can be resolved only once
        // the whole template is known.
        content->addTemplateText("Car", R"({"name": "Car", "tag": "Traffic",
            "components": [{"type": "Holder", "target": "Wheel"}],
            "children": [{"name": "Wheel", "position": [1, 0, 0]}]})");
        // The world gets a plain pointer and does not own the bundle, which therefore has to
        // outlive it.
        world = std::make_unique<lw::World>(content.get());
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) world->frame(1.0f / 60.0f);
    }
    // Declared before the world on purpose: members are destroyed in reverse order, so the world
    // goes first and its pointer to the bundle stays valid.
    std::unique_ptr<lw::Content> content;
    std::unique_ptr<lw::World> world;
};

TEST_F(Scenes, LoadFillsEveryKindOfField) {
    ASSERT_TRUE(world->loadSceneNow("Second"));
    lw::Object* n = world->find("New");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->layer(), 2);
    EXPECT_EQ(n->tag(), "Player");
    // A quarter turn about y carries +z onto +x, so this also fixes +z as the forward direction of
    // an unturned object.
    EXPECT_NEAR(n->transform().forward().x, 1.0f, 1e-5f);
    EXPECT_FALSE(world->find("New/Inner")->activeSelf());

    auto* h = world->find("Holder")->get<Holder>();
    EXPECT_EQ(h->target.get(), world->find("New/Inner"));
    // The path names the object, but the reference holds its Probe.
    EXPECT_EQ(h->probe.get(), n->get<Probe>());
    EXPECT_EQ(h->prefab.name(), "Car");
    EXPECT_EQ(h->list, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(h->mode, Mode::busy);
    // The middle pair of "#ff8000" is 80 in hexadecimal, 128 of 255.
    EXPECT_FLOAT_EQ(h->tint.g, 128.0f / 255.0f);
    EXPECT_EQ(h->records.size(), 2u);
    EXPECT_FLOAT_EQ(h->records[0].length, 1.0f) << "a field a record leaves out keeps its default";
    EXPECT_FLOAT_EQ(h->records[1].length, 4.5f);
    // The second entry is the Holder's own path, so an object can refer to itself while it is
    // being loaded.
    EXPECT_EQ(h->targets[1].get(), world->find("Holder"));

    // Paths inside a template are relative to the copy's own root.
    lw::Object* copy = world->find("CarCopy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->get<Holder>()->target.get(), copy->find("Wheel"));
    // The wheel has z 0 within the car and the copy stands at z 50, so this is a position in the
    // world and not one relative to the parent.
    EXPECT_NEAR(copy->find("Wheel")->transform().position().z, 50.0f, 1e-4f);
}

TEST_F(Scenes, InstantiatedTemplatesAreIndependentCopies) {
    ASSERT_TRUE(world->loadSceneNow("Second"));
    auto* h = world->find("Holder")->get<Holder>();
    // One call places the copy at a position and rotation, the next hangs it under a parent. Both
    // build from the same template, which must not tie their references together.
    lw::Object* a = world->instantiate(*h->prefab.get(), {0, 0, 10}, glm::quat(1, 0, 0, 0));
    lw::Object* b = world->instantiate(*h->prefab.get(), world->find("New"));
    ASSERT_TRUE(a && b);
    // Each copy's target is its own wheel; a reference resolved once for the template would give
    // both the same one.
    EXPECT_NE(a->get<Holder>()->target.get(), b->get<Holder>()->target.get());
    EXPECT_EQ(a->get<Holder>()->target.get(), a->find("Wheel"));
    EXPECT_EQ(b->parent(), world->find("New"));
    EXPECT_NEAR(a->find("Wheel")->transform().position().z, 10.0f, 1e-4f);
}

TEST_F(Scenes, LoadingReplacesTheSceneButKeepsPersistentObjects) {
    ASSERT_TRUE(world->loadSceneNow("First"));
    step();
    Journal::clear();
    // This only asks for the load, unlike loadSceneNow. The current frame's hooks can still rely
    // on their objects.
    world->loadScene("Second");
    EXPECT_NE(world->find("Old"), nullptr) << "a load takes effect at the end of the frame";
    // The old scene gets its whole frame, late hooks included, before the swap. Inner's probe
    // leaves no line in the journal, not even a create, because its object is inactive.
    step();
    EXPECT_EQ(world->sceneName(), "Second");
    EXPECT_EQ(world->find("Old"), nullptr);
    EXPECT_NE(world->find("Keeper"), nullptr);
    EXPECT_NE(world->find("New"), nullptr);
    // Old scene torn down, new one created and enabled; first frames wait.
    EXPECT_EQ(Journal::joined(), "keeper.frame old.frame keeper.late old.late old.disable old.destroy new.create new.enable");
    Journal::clear();
    step();
    // The first-frame hook of the new probe runs ahead of all the frame hooks. Keeper had its
    // first frame in the old scene and does not get another.
    EXPECT_EQ(Journal::joined(), "new.first keeper.frame new.frame keeper.late new.late");

    world->loadScene(0);
    step();
    EXPECT_EQ(world->sceneName(), "First");
    EXPECT_EQ(world->sceneBuildIndex(), 0);
}

// One broken scene: the name labels the test, and the scene is the whole text loaded as "Bad".
struct BadCase {
    const char* name;
    const char* scene;
    const char* expected; // part of the one error message
};

class BadSceneData : public ::testing::TestWithParam<BadCase> {};

// Loads a good scene first, so that a failed load has something to damage, then checks that the
// message reaches both the caller and the log and that the world is as it was.
TEST_P(BadSceneData, GivesOneClearErrorAndLoadsNothing) {
    const BadCase& c = GetParam();
    auto content = lw::Content::empty();
    content->setLayers({"Default", "Obstacle"});
    content->addSceneText("Good", R"({"objects": [{"name": "Stays", "components": [{"type": "Probe"}]}]})");
    content->addSceneText("Bad", c.scene);
    // Loop contains itself through its child, and Broken puts text into an integer field. Both are
    // present in every case, and adding them does not disturb the good scene, which never names
    // them.
    content->addTemplateText("Loop", R"({"name": "Loop", "children": [{"name": "Again", "template": "Loop"}]})");
    content->addTemplateText("Broken", R"({"name": "Broken", "components": [{"type": "Probe", "frames": "many"}]})");
    lw::World w(content.get());
    ASSERT_TRUE(w.loadSceneNow("Good"));
    // Counted after the good load, so an object left over from the failed one would show.
    const size_t before = w.objectCount();

    lw::LogCapture log;
    std::string error;
    EXPECT_FALSE(w.loadSceneNow("Bad", &error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    EXPECT_NE(error.find("Bad.json"), std::string::npos) << "the message names the file: " << error;
    EXPECT_TRUE(log.contains(c.expected));
    EXPECT_EQ(w.objectCount(), before) << "nothing half-loaded";
    EXPECT_EQ(w.sceneName(), "Good");
    EXPECT_NE(w.find("Stays"), nullptr);
}

// The expected parts spell out where the fault lies: the object's path from the scene root, the
// component, then the field with any index. Indices count from zero, so "records[1].size" is the
// second record. In the cycle case the scene names Loop, whose child Again names Loop once more,
// which gives the chain "Loop -> Loop".
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneData,
    ::testing::Values(
        BadCase{"malformed", R"({"objects": [ {"name": "A",, } ]})", "malformed JSON at line 1"},
        BadCase{"unknownComponent", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                "object \"A\": unknown component \"Nope\""},
        BadCase{"unknownField", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "nope": 1}]}]}]})",
                "object \"A/B\": component Probe, field \"nope\": unknown field"},
        BadCase{"wrongType", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "frames": 1.5}]}]})",
                "component Probe, field \"frames\": expected an integer"},
        BadCase{"unresolved", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": "Missing/Thing"}]}]})",
                "component Holder, field \"target\": unresolved reference \"Missing/Thing\""},
        BadCase{"missingComponentOnRef", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "probe": "A"}]}]})",
                "has no component of the referenced type"},
        BadCase{"badArrayItem", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "list": [1, "x"]}]}]})",
                "field \"list[1]\": expected an integer"},
        BadCase{"badRecordField", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "records": [{"kind": 1}, {"size": 2}]}]}]})",
                "field \"records[1].size\": unknown field"},
        BadCase{"badEnum", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "mode": "sleepy"}]}]})",
                "unknown value \"sleepy\"; expected one of calm, busy, wild"},
        BadCase{"badColour", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "tint": "#12"}]}]})",
                "bad colour"},
        BadCase{"templateCycle", R"({"objects": [{"name": "A", "template": "Loop"}]})", "in template \"Loop\": templates/Loop.json: object \"Loop/Again\": template cycle: Loop -> Loop"},
        BadCase{"missingTemplate", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "prefab": "Ghost"}]}]})",
                "no template named \"Ghost\""},
        BadCase{"brokenTemplate", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "prefab": "Broken"}]}]})",
                "template \"Broken\" is broken"},
        BadCase{"unknownLayer", R"({"objects": [{"name": "A", "layer": "Clouds"}]})", "unknown layer \"Clouds\""},
        BadCase{"unknownKey", R"({"objects": [{"name": "A", "colour": 1}]})", "unknown key \"colour\""},
        BadCase{"noObjects", R"({"things": []})", "expected {\"objects\": [...]}"}),
    [](const auto& info) { return std::string(info.param.name); });

// loadScene returns before the scene is read, so a failure can only show in the log at the end of
// the frame. The running scene is given up only once the new one has proved good.
TEST_F(Scenes, BrokenLoadRequestedDuringPlayKeepsTheCurrentScene) {
    content->addSceneText("Broken", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    ASSERT_TRUE(world->loadSceneNow("First"));
    lw::LogCapture log;
    world->loadScene("Broken");
    step();
    EXPECT_EQ(world->sceneName(), "First");
    EXPECT_TRUE(log.contains("unknown component \"Nope\""));
    world->loadScene("NoSuchScene");
    step();
    EXPECT_TRUE(log.contains("no scene named \"NoSuchScene\""));
}

TEST_F(Scenes, DumpListsObjectsAndDeclaredFields) {
    ASSERT_TRUE(world->loadSceneNow("Second"));
    step();
    const auto dump = lw::dumpWorld(*world);
    EXPECT_EQ(dump["scene"], "Second");
    const auto& objects = dump["objects"];
    // At least four: New, Inner, Holder and CarCopy. The copy's wheel follows them.
    ASSERT_GE(objects.size(), 4u);
    // Objects are listed with a parent directly ahead of its children, so Inner comes between New
    // and Holder, and Holder has index 2. Inactive objects are listed too.
    EXPECT_EQ(objects[0]["path"], "New");
    EXPECT_EQ(objects[1]["path"], "New/Inner");
    EXPECT_EQ(objects[1]["activeInScene"], false);
    const auto& holder = objects[2]["components"][0];
    EXPECT_EQ(holder["type"], "Holder");
    // References, enum values and templates are dumped in the form scene text uses: a path or a
    // name.
    EXPECT_EQ(holder["fields"]["target"], "New/Inner");
    EXPECT_EQ(holder["fields"]["mode"], "busy");
    EXPECT_EQ(holder["fields"]["prefab"], "Car");
    EXPECT_EQ(holder["fields"]["records"][1]["length"], 4.5);
    // Dumping an unchanged world twice must give the same text, or dumps could not be compared.
    EXPECT_EQ(lw::dumpWorldText(*world), lw::dumpWorldText(*world));
}

// A scene is decoded once and shared by its loads; the bundle keeps only the
// last few, and a changed text is read anew.
TEST_F(Scenes, DecodedScenesAreSharedBoundedAndReplacedWithTheirText) {
    std::string error;
    // Holding this pointer to the end keeps the decoded scene alive after the bundle has let go of
    // it.
    const auto first = content->scene("First", &error);
    ASSERT_TRUE(first) << error;
    ASSERT_TRUE(world->loadSceneNow("First", &error)) << error;
    EXPECT_EQ(content->scene("First", &error), first) << "the load used the decoded scene, not a copy";

    // More scenes than are kept: the oldest is decoded again when next asked
    // for, and what a load still holds stays whole.
    for (size_t i = 0; i < lw::Content::sceneCacheSize; ++i)
        content->addSceneText("Extra" + std::to_string(i), R"({"objects": [{"name": "E"}]})");
    // Asking for as many other scenes as the bundle keeps pushes First out.
    for (size_t i = 0; i < lw::Content::sceneCacheSize; ++i) ASSERT_TRUE(content->scene("Extra" + std::to_string(i), &error));
    const auto again = content->scene("First", &error);
    ASSERT_TRUE(again) << error;
    // The old scene is still held, so its address cannot have been reused, and a different pointer
    // proves a new decode.
    EXPECT_NE(again, first);
    ASSERT_EQ(first->objects.size(), 2u);
    EXPECT_EQ(first->objects[1].name, "Old");

    // Giving a known name new text has to drop the decoded scene as well, or the load would still
    // build Old.
    content->addSceneText("First", R"({"objects": [{"name": "Changed", "components": [{"type": "Probe"}]}]})");
    ASSERT_TRUE(world->loadSceneNow("First", &error)) << error;
    EXPECT_TRUE(world->find("Changed"));
    EXPECT_FALSE(world->find("Old"));

    EXPECT_FALSE(content->scene("Nowhere", &error));
    EXPECT_NE(error.find("no scene named \"Nowhere\""), std::string::npos) << error;
}

// Decoding ahead takes one step for the scene and one a template (those the
// templates name too), creates nothing, and the load then builds the same.
TEST_F(Scenes, PreparingASceneDecodesItAndItsTemplatesAStepAtATime) {
    // Replaces the fixture's Car with one that names a further template, so preparing has to
    // follow names from template to template.
    content->addTemplateText("Car", R"({"name": "Car", "children": [{"name": "Wheel", "template": "Hub"}]})");
    content->addTemplateText("Hub", R"({"name": "Hub", "components": [{"type": "Probe", "label": "hub"}]})");
    content->addSceneText("Road", R"({"objects": [{"name": "A", "template": "Car"}, {"name": "B", "template": "Car"},
        {"name": "Sign", "children": [{"name": "Post", "template": "Hub"}]}]})");
    const size_t objectsBefore = world->objectCount();
    // Starts at 1 because the call that does the last piece of work returns false and is not
    // counted by the loop: the scene and Car return true, Hub returns false, which makes 2 + 1 =
    // 3.
    int steps = 1;
    while (content->prepareScene("Road")) ++steps;
    EXPECT_EQ(steps, 3) << "the scene, Car, then Hub (named by Car and by the scene, decoded once)";
    EXPECT_EQ(world->objectCount(), objectsBefore);
    EXPECT_FALSE(content->prepareScene("Road")) << "nothing left to do for the same scene";

    std::string error;
    const auto prepared = content->scene("Road", &error);
    ASSERT_TRUE(world->loadSceneNow("Road", &error)) << error;
    // The same pointer before and after the load shows that the load used the prepared scene
    // instead of decoding it again.
    EXPECT_EQ(content->scene("Road", &error), prepared);
    EXPECT_TRUE(world->find("A/Wheel"));
    EXPECT_TRUE(world->find("Sign/Post"));

    // A scene that cannot be read has nothing to prepare; its load reports it.
    EXPECT_FALSE(content->prepareScene("Nowhere"));
}

// The names climb out at the front or in the middle, start at the root, use a backslash or are
// empty. The wording is checked as well, so a file that was merely not found would not pass.
TEST(ContentPaths, RefusesNamesThatLeaveTheBundle) {
    auto content = lw::Content::empty();
    std::string out, error;
    for (const char* bad : {"../etc/passwd", "/etc/passwd", "scenes/../../x", "a\\b", ""}) {
        EXPECT_FALSE(content->readFile(bad, &out, &error)) << bad;
        EXPECT_NE(error.find("refused content path"), std::string::npos) << bad;
    }
}

} // namespace
