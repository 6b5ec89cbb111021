/*
 * Drives a world frame by frame and compares the order of component hooks with an expected line of
 * text. Probes write their hooks to the shared Journal, which tests clear between steps so that
 * each check sees only what came after. Create, enable and disable show up during the call that
 * causes them, while first, frame and late need a step. Small components defined here cover what a
 * probe cannot: making or destroying objects inside a frame, and looking at other objects from an
 * enable hook.
 */
#include "Probe.h"

#include "platform/core/FieldTraits.h"

#include <gtest/gtest.h>

namespace {

class Lifecycle : public ::testing::Test {
protected:
    // The journal is shared by all tests in the program, so entries left by an earlier one would
    // spoil the first comparison.
    void SetUp() override { Journal::clear(); }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) world.frame(1.0f / 60.0f);
    }
    lw::World world;
};

TEST_F(Lifecycle, OrderWithinAndAcrossFrames) {
    lw::Object* o = world.createObject("A");
    addProbe(o, "a"); // added to an active object: create and enable at once
    EXPECT_EQ(Journal::joined(), "a.create a.enable");
    Journal::clear();
    step();
    EXPECT_EQ(Journal::joined(), "a.first a.frame a.late");
    Journal::clear();
    step();
    EXPECT_EQ(Journal::joined(), "a.frame a.late");
    Journal::clear();
    // Only marks the object: it still gets its frame and late steps in the next frame, and is
    // disabled and destroyed after them.
    world.destroy(o);
    EXPECT_EQ(Journal::joined(), "") << "destruction waits for the end of the frame";
    step();
    EXPECT_EQ(Journal::joined(), "a.frame a.late a.disable a.destroy");
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(Lifecycle, CreatedInactiveRunsNothingUntilActivated) {
    lw::Object* parent = world.createObject("Parent");
    parent->setActive(false);
    lw::Object* child = world.createObject("Child", parent);
    addProbe(child, "c");
    step(2);
    EXPECT_EQ(Journal::joined(), "");
    // The child's own switch stays on; it is inactive in the scene only because of its parent.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInScene());

    parent->setActive(true);
    EXPECT_EQ(Journal::joined(), "c.create c.enable");
    Journal::clear();
    step();
    EXPECT_EQ(Journal::joined(), "c.first c.frame c.late");

    Journal::clear();
    // Both hooks run at once, with no frame between them, so the journal holds the disable and the
    // enable even though the state ends as it began.
    parent->setActive(false);
    parent->setActive(true);
    step();
    EXPECT_EQ(Journal::joined(), "c.disable c.enable c.frame c.late") << "create and first frame run only once";
}

TEST_F(Lifecycle, DisabledComponentSkipsFrames) {
    lw::Object* o = world.createObject("A");
    Probe* p = addProbe(o, "a");
    step();
    p->setEnabled(false);
    // The count stays at 1 through these three frames, and enabling again resumes with a plain
    // frame, not a second first.
    step(3);
    EXPECT_EQ(p->frames, 1);
    p->setEnabled(true);
    step();
    EXPECT_EQ(p->frames, 2);
    EXPECT_EQ(Journal::joined(), "a.create a.enable a.first a.frame a.late a.disable a.enable a.frame a.late");
}

TEST_F(Lifecycle, EnabledBeforeFirstFrameThenDisabledNeverStarts) {
    lw::Object* o = world.createObject("A");
    Probe* p = addProbe(o, "a");
    // Create and enable have already run when the probe was added; only the first-frame step is
    // still pending, and it waits until the component is enabled again.
    p->setEnabled(false);
    step();
    EXPECT_EQ(Journal::joined(), "a.create a.enable a.disable");
    Journal::clear();
    p->setEnabled(true);
    step();
    EXPECT_EQ(Journal::joined(), "a.enable a.first a.frame a.late");
}

TEST_F(Lifecycle, PerFrameStepsRunInObjectCreationOrder) {
    lw::Object* first = world.createObject("First");
    lw::Object* second = world.createObject("Second");
    addProbe(second, "s");
    step();
    // Added later, but to the older object: it still runs first.
    addProbe(first, "f");
    // Uses up f's first-frame step, so that the frame checked below holds only frame and late
    // entries.
    step();
    Journal::clear();
    step();
    // All frame steps come before any late step, and each pass goes by the age of the object, not
    // of the component.
    EXPECT_EQ(Journal::joined(), "f.frame s.frame f.late s.late");
}

// A component that makes another object during its frame step.
class Spawner : public lw::Component {
public:
    void onFrame() override {
        // Makes one object per component, however many frames run. The spawn entry is written
        // after the probe is added, so its place in the journal shows that create and enable ran
        // inside that call.
        if (spawned) return;
        spawned = true;
        addProbe(world().createObject("Spawned"), "n");
        Journal::add("spawn");
    }
    bool spawned = false;
};
LW_REGISTER_COMPONENT(Spawner);

TEST_F(Lifecycle, ObjectMadeDuringFrameStartsNextFrame) {
    world.createObject("S")->add<Spawner>();
    step();
    EXPECT_EQ(Journal::joined(), "n.create n.enable spawn") << "create and enable run at once";
    Journal::clear();
    step();
    // The new probe missed even the late step of the frame it was made in; its first, frame and
    // late all come in the next one.
    EXPECT_EQ(Journal::joined(), "n.first n.frame n.late");
}

TEST_F(Lifecycle, ComponentsWithoutFrameHooksStayOffTheFrameLists) {
    lw::Object* o = world.createObject("Q");
    o->add<QuietProbe>();
    const auto& type = o->components()[0]->type();
    // The flags belong to the component's type, not to one instance, so they can be read without
    // running a frame.
    EXPECT_FALSE(type.hasFrame);
    EXPECT_FALSE(type.hasLateFrame);
    const auto& probeType = *lw::ComponentRegistry::instance().find("Probe");
    EXPECT_TRUE(probeType.hasFrame);
    EXPECT_TRUE(probeType.hasLateFrame);
}

TEST_F(Lifecycle, DestroyingParentDestroysChildrenAndClearsReferences) {
    lw::Object* parent = world.createObject("P");
    lw::Object* child = world.createObject("C", parent);
    Probe* p = addProbe(child, "c");
    // Neither reference keeps its target alive: both turn false once the child is destroyed along
    // with its parent.
    lw::ObjectRef ref(child);
    lw::Ref<Probe> pref(p);
    step();
    world.destroy(parent);
    EXPECT_TRUE(ref) << "still alive until the end of the frame";
    step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(pref);
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(Lifecycle, ReparentingUnderInactiveParentDeactivates) {
    lw::Object* off = world.createObject("Off");
    off->setActive(false);
    lw::Object* o = world.createObject("O");
    addProbe(o, "o");
    step();
    Journal::clear();
    o->setParent(off);
    EXPECT_FALSE(o->activeInScene());
    // The disable runs inside setParent, with no step needed.
    EXPECT_EQ(Journal::joined(), "o.disable");
}

// Makes an object during its frame step and destroys it in the same frame, so
// the new component is freed while it still waits for its first frame.
class SpawnAndKill : public lw::Component {
public:
    void onFrame() override {
        if (done) return;
        // Set before the object is made, so later frames do nothing and the journal holds a single
        // life of d.
        done = true;
        lw::Object* o = world().createObject("Doomed");
        addProbe(o, "d");
        world().destroy(o);
    }
    bool done = false;
};
LW_REGISTER_COMPONENT(SpawnAndKill);

TEST_F(Lifecycle, DestroyedBeforeItsFirstFrameNeverStarts) {
    world.createObject("S")->add<SpawnAndKill>();
    step();
    step(); // must not touch the freed component's first-frame entry
    EXPECT_EQ(Journal::joined(), "d.create d.enable d.disable d.destroy");
    // Only the spawner's own object is left.
    EXPECT_EQ(world.objectCount(), 1u);
}

TEST_F(Lifecycle, DelayedDestroyUsesGameTime) {
    lw::Object* o = world.createObject("O");
    // Half a second is 30 frames of 1/60. After 29 the object must still be there; two more make
    // 31, which leaves a frame to spare for rounding in the summed time.
    world.destroy(o, 0.5f);
    step(29);
    EXPECT_EQ(world.objectCount(), 1u);
    step(2);
    EXPECT_EQ(world.objectCount(), 0u);
}

} // namespace

namespace {

// Records, when enabled, whether other objects are already active.
class Looker : public lw::Component {
public:
    // A path from a root, such as Last/Child.
    std::string lookFor;
    bool sawActive = false;
    void onEnable() override {
        lw::Object* o = world().find(lookFor);
        // Stays false when nothing is found, so a missing object and an inactive one look the same
        // to the test.
        sawActive = o && o->activeInScene();
    }
    // Declares lookFor so that scene text can set it; sawActive is a result and is not declared.
    static void declare(lw::TypeBuilder<Looker>& t) { LW_FIELD(t, lookFor); }
};
LW_REGISTER_COMPONENT(Looker);

TEST(Activation, EnableHooksSeeTheWholeTreeAndSceneActive) {
    auto content = lw::Content::empty();
    // The looker's root is listed before the one it looks for, so activating roots one by one with
    // their hooks would leave sawActive false.
    content->addSceneText("S", R"({"objects": [
        {"name": "First", "components": [{"type": "Looker", "lookFor": "Last/Child"}]},
        {"name": "Last", "children": [{"name": "Child"}]}
    ]})");
    lw::World w(content.get());
    ASSERT_TRUE(w.loadSceneNow("S"));
    EXPECT_TRUE(w.find("First")->get<Looker>()->sawActive) << "a later root is active before the first hook runs";

    lw::Object* parent = w.createObject("P");
    parent->setActive(false);
    w.createObject("Kid", parent);
    // The parent is inactive, so the enable hook waits, which leaves time to set lookFor before it
    // runs.
    auto* looker = parent->add<Looker>();
    looker->lookFor = "P/Kid";
    parent->setActive(true);
    EXPECT_TRUE(looker->sawActive) << "children are active when their parent's enable hook runs";
}

} // namespace
