/*
 * Checks Euler angle conventions, how transforms combine through parents, and the stamps that tell
 * when a world placement changed. The Euler tests work on bare quaternions. The Transform tests
 * build small object trees in a fresh World, write a value through one accessor and read its
 * effect through another, so setters and parent chains are held against hand-worked numbers. The
 * last two tests depend on the order of reads and changes, because reading a stamp is itself part
 * of the behaviour they check.
 */
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// The tolerance is absolute and applies to each component on its own, which suits the small
// coordinates used here.
void expectVec(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Same rotation, whatever the sign of the quaternion.
void expectSameRotation(const glm::quat& a, const glm::quat& b) { EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f); }

// The parameter holds pitch, yaw and roll in degrees, as x, y and z.
class EulerRoundTrip : public ::testing::TestWithParam<glm::vec3> {};

// The angles read back need not equal the input: -20 comes back as 340, and at a pitch of 90 yaw
// and roll turn about the same axis, so many pairs describe one rotation. The test therefore
// checks the range of the angles and the rotation they rebuild, not the angles themselves.
TEST_P(EulerRoundTrip, ZxyConventionReadsBackInRange) {
    const glm::vec3 in = GetParam();
    const glm::quat q = lw::quatFromEuler(in);
    const glm::vec3 out = lw::eulerFromQuat(q);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(out[i], 0.0f);
        // The upper bound is excluded, so a full turn has to read as 0. A tiny negative angle is
        // the risky input: -0.000001 plus 360 rounds to exactly 360 in a float.
        EXPECT_LT(out[i], 360.0f);
    }
    expectSameRotation(lw::quatFromEuler(out), q);
}

// The list holds both poles (pitch 90 and -90), a pitch just short of one (89.9), a pitch past it
// (170), negative angles and whole turns.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(glm::vec3(0, 0, 0), glm::vec3(10, 20, 30), glm::vec3(-20, 0, 0),
                                           glm::vec3(0, -90, 0), glm::vec3(45, 135, -60), glm::vec3(89.9f, 10, 0),
                                           glm::vec3(90, 30, 0), glm::vec3(-90, 0, 20), glm::vec3(0, 360, 720),
                                           glm::vec3(170, 250, 300)));

TEST(Euler, AxesFollowTheConvention) {
    // Yaw 90 turns +z to +x; pitch +90 turns +z down; roll 90 turns +x up.
    expectVec(lw::quatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    expectVec(lw::quatFromEuler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    expectVec(lw::quatFromEuler({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
    // Order: roll first, then pitch, then yaw.
    const glm::quat q = lw::quatFromEuler({30, 40, 50});
    // The rightmost quaternion acts on a vector first, so roll stands last in the product and yaw
    // first.
    const glm::quat manual = lw::quatFromEuler({0, 40, 0}) * lw::quatFromEuler({30, 0, 0}) * lw::quatFromEuler({0, 0, 50});
    expectSameRotation(q, manual);
    EXPECT_NEAR(lw::eulerFromQuat(lw::quatFromEuler({-20, 0, 0})).x, 340.0f, 1e-3f);
}

TEST(Transform, WorldValuesComposeThroughParents) {
    lw::World w;
    lw::Object* parent = w.createObject("P");
    lw::Object* child = w.createObject("C", parent);
    parent->transform().setLocalPosition({10, 0, 0});
    parent->transform().setLocalEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    child->transform().setLocalPosition({0, 0, 1});
    // The child's (0, 0, 1) is doubled by the parent's scale to (0, 0, 2), turned by yaw 90 to (2,
    // 0, 0), then moved by (10, 0, 0).
    expectVec(child->transform().position(), {12, 0, 0});
    expectVec(child->transform().forward(), {1, 0, 0});
    expectVec(child->transform().lossyScale(), {2, 2, 2});
    child->transform().setPosition({10, 5, 0});
    // The setter has to undo the parent: (10, 5, 0) less (10, 0, 0) is (0, 5, 0), the yaw leaves y
    // alone, and the scale of 2 halves it to 2.5.
    expectVec(child->transform().localPosition(), {0, 2.5f, 0});
    // The same inverse applied to a bare point: (2, 0, 0) from the parent, turned back to (0, 0,
    // 2), halved to (0, 0, 1).
    expectVec(parent->transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1});
}

TEST(Transform, ReparentingKeepsTheWorldPlacementOrNot) {
    lw::World w;
    lw::Object* a = w.createObject("A");
    a->transform().setLocalPosition({5, 1, 2});
    a->transform().setLocalEulerAngles({0, 30, 0});
    a->transform().setLocalScale({2, 1, 1});
    lw::Object* b = w.createObject("B");
    b->transform().setLocalPosition({1, 2, 3});
    b->transform().setLocalEulerAngles({10, 20, 0});
    const glm::vec3 pos = b->transform().position();
    const glm::quat rot = b->transform().rotation();

    b->setParent(a, true);
    expectVec(b->transform().position(), pos);
    expectSameRotation(b->transform().rotation(), rot);
    // The new parent is scaled by 2 along x, so b's local scale has to make up for it if the world
    // scale is to read 1 on each axis.
    expectVec(b->transform().lossyScale(), {1, 1, 1});

    b->setParent(nullptr, true);
    expectVec(b->transform().position(), pos);
    // At the top level local and world position are the same, so b enters this step with local (1,
    // 2, 3). Without keeping the world placement those local numbers must stay as they are.
    b->setParent(a, false);
    expectVec(b->transform().localPosition(), {1, 2, 3});
    EXPECT_EQ(a->child(0), b);
    // Only a is left at the top: b leaves the list of roots when it gets a parent.
    EXPECT_EQ(w.roots().size(), 1u);
}

TEST(Transform, MovesTurnsAndLooks) {
    lw::World w;
    lw::Transform& t = w.createObject("T")->transform();
    t.setEulerAngles({0, 90, 0});
    // After yaw 90 the object's own +z points along world +x, so this step lands on x. The same
    // step in world space below ignores the rotation and adds to z.
    t.translate({0, 0, 2}, lw::Space::Self);
    expectVec(t.position(), {2, 0, 0});
    t.translate({0, 0, 2}, lw::Space::World);
    expectVec(t.position(), {2, 0, 2});

    t.setPosition({1, 0, 0});
    // The glm constructor takes w first, so this is the identity rotation.
    t.setRotation(glm::quat(1, 0, 0, 0));
    // Yaw 90 turns +z to +x and therefore +x to -z, which carries (1, 0, 0) to (0, 0, -1). The
    // object itself turns by the same amount, hence its forward of +x.
    t.rotateAround({0, 0, 0}, {0, 1, 0}, 90);
    expectVec(t.position(), {0, 0, -1});
    expectVec(t.forward(), {1, 0, 0});

    t.setPosition({0, 0, 0});
    t.lookAt({0, 10, 10});
    expectVec(t.forward(), glm::normalize(glm::vec3(0, 1, 1)));
    expectVec(t.right(), {1, 0, 0});
    t.lookAt({0, 10, 0}); // straight up: still a valid rotation
    // Forward is parallel to the world's up axis here. The cross product of the two is zero, and
    // normalising that would put NaN into the rotation.
    expectVec(t.forward(), {0, 1, 0});

    t.setRotation(glm::quat(1, 0, 0, 0));
    t.rotate(glm::vec3(0, 45, 0));
    t.rotate(glm::vec3(0, 45, 0));
    // The two turns of 45 add up to 90, so rotate builds on the current rotation and does not
    // replace it.
    expectVec(t.forward(), {1, 0, 0});
}

// The world stamp against the changes made: after each change, a transform's
// stamp must differ from the one read before exactly when its world placement
// (or its ancestry) was touched.
TEST(Transform, WorldStampChangesWithEveryChangeAtOrAboveIt) {
    lw::World w;
    lw::Object* root = w.createObject("Root");
    lw::Object* mid = w.createObject("Mid", root);
    lw::Object* leaf = w.createObject("Leaf", mid);
    lw::Object* sibling = w.createObject("Sibling", root);
    lw::Object* other = w.createObject("Other");
    lw::Object* all[] = {root, mid, leaf, sibling, other};
    uint64_t seen[5];
    auto readAll = [&] {
        for (int i = 0; i < 5; ++i) seen[i] = all[i]->transform().worldStamp();
    };
    readAll();

    struct Change {
        const char* what;
        std::function<void()> make;
        std::vector<lw::Object*> moved; // stamps that must change; all others stay
    };
    // The rows run in order on one tree, and each starts from what the earlier ones left. By the
    // time the old parent moves, the leaf already hangs under the sibling, so only mid is expected
    // to change. A new or moved row can alter the expected lists of those after it.
    const std::vector<Change> script = {
        {"nothing", [] {}, {}},
        {"root moves", [&] { root->transform().setLocalPosition({1, 0, 0}); }, {root, mid, leaf, sibling}},
        {"root turns", [&] { root->transform().rotate({0, 90, 0}); }, {root, mid, leaf, sibling}},
        {"root scales", [&] { root->transform().setLocalScale({3, 3, 3}); }, {root, mid, leaf, sibling}},
        {"root moves twice", [&] {
             // Two changes with no read between them must still show up as a changed stamp.
             root->transform().setPosition({2, 0, 0});
             root->transform().translate({0, 1, 0});
         }, {root, mid, leaf, sibling}},
        {"leaf's own Euler angles", [&] { leaf->transform().setLocalEulerAngles({0, 0, 10}); }, {leaf}},
        {"world rotation of the middle", [&] { mid->transform().setRotation(glm::quat(1, 0, 0, 0)); }, {mid, leaf}},
        {"look at", [&] { sibling->transform().lookAt({5, 5, 5}); }, {sibling}},
        {"re-parent keeping the world placement", [&] { mid->setParent(other, true); }, {mid, leaf}},
        {"re-parent without", [&] { leaf->setParent(sibling, false); }, {leaf}},
        {"new parent moves", [&] { sibling->transform().setLocalPosition({0, 0, 9}); }, {sibling, leaf}},
        {"old parent moves", [&] { mid->transform().setLocalPosition({0, 0, 9}); }, {mid}},
        {"to the top", [&] { leaf->setParent(nullptr, false); }, {leaf}},
    };
    for (const Change& c : script) {
        c.make();
        for (int i = 0; i < 5; ++i) {
            // The root is read before the objects below it, and that read must not use up a change
            // which they have yet to notice.
            const uint64_t now = all[i]->transform().worldStamp();
            const bool moved = std::find(c.moved.begin(), c.moved.end(), all[i]) != c.moved.end();
            EXPECT_EQ(now != seen[i], moved) << c.what << ": " << all[i]->name();
            EXPECT_EQ(all[i]->transform().worldStamp(), now) << "a second read without a change gives the same stamp";
            seen[i] = now;
        }
    }
}

// A read clears the marks on the way up; a later change above must still
// reach transforms read in between and those never read.
TEST(Transform, WorldStampSurvivesPartialReadsBetweenChanges) {
    lw::World w;
    lw::Transform& root = w.createObject("Root")->transform();
    lw::Transform& mid = w.createObject("Mid", &root.object())->transform();
    lw::Transform& leaf = w.createObject("Leaf", &mid.object())->transform();
    const uint64_t leaf0 = leaf.worldStamp();

    root.setLocalPosition({1, 0, 0});
    const uint64_t leaf1 = leaf.worldStamp(); // clears the leaf and everything above it
    EXPECT_NE(leaf1, leaf0);
    root.setLocalPosition({2, 0, 0});
    const uint64_t leaf2 = leaf.worldStamp();
    EXPECT_NE(leaf2, leaf1) << "the root, read through the leaf, must mark it again";

    root.setLocalPosition({3, 0, 0});
    // This read leaves the root and mid up to date while the leaf is still behind. The next change
    // at the root must reach mid again, even though the leaf below it has an older change waiting.
    const uint64_t mid1 = mid.worldStamp(); // the leaf stays unread
    root.setLocalPosition({4, 0, 0});
    EXPECT_NE(mid.worldStamp(), mid1);
    const uint64_t leaf3 = leaf.worldStamp();
    EXPECT_NE(leaf3, leaf2);
    EXPECT_EQ(leaf.worldStamp(), leaf3);
}

} // namespace
