/*
 * Checks how named messages reach components and how objects find components and one another.
 * Probes write what they hear into the shared Journal, so a test sets up its objects, clears the
 * journal, sends, and compares the joined lines, which fixes the order of delivery too. The lookup
 * test compares returned pointers instead.
 */
#include "Probe.h"

#include <gtest/gtest.h>

namespace {

TEST(Messages, ReachEveryComponentHereAndOptionallyTheAncestors) {
    Journal::clear();
    lw::World w;
    lw::Object* root = w.createObject("Root");
    lw::Object* mid = w.createObject("Mid", root);
    lw::Object* leaf = w.createObject("Leaf", mid);
    addProbe(root, "r");
    root->add<QuietProbe>(); // disabled or not, a component with the operation hears it
    addProbe(leaf, "l1");
    addProbe(leaf, "l2");
    // Adding the probes has already journalled their create and enable hooks, which would
    // otherwise stand in front of the pings.
    Journal::clear();

    leaf->sendMessage("Ping");
    EXPECT_EQ(Journal::joined(), "l1.ping l2.ping");
    Journal::clear();
    leaf->sendMessageUpwards("Ping");
    // The leaf's own probes answer first, in the order they were added, then root's. Mid has no
    // component, yet the walk goes on past it.
    EXPECT_EQ(Journal::joined(), "l1.ping l2.ping r.ping q.ping");
    Journal::clear();
    leaf->sendMessage("Say", "hello");
    EXPECT_EQ(Journal::joined(), "l1.say:hello l2.say:hello");
    Journal::clear();
    // Mid has no receiver itself, and a plain send reaches neither the leaf below nor root above.
    mid->sendMessage("Ping");
    leaf->sendMessage("NoSuchOperation");
    EXPECT_EQ(Journal::joined(), "") << "no receiver: nothing happens";
}

TEST(Messages, InactiveObjectsHearNothing) {
    Journal::clear();
    lw::World w;
    lw::Object* o = w.createObject("O");
    addProbe(o, "o");
    o->setActive(false);
    Journal::clear();
    o->sendMessage("Ping");
    EXPECT_EQ(Journal::joined(), "");
}

TEST(Lookup, ComponentsOnObjectAncestorsAndChildren) {
    lw::World w;
    lw::Object* root = w.createObject("Root");
    lw::Object* child = w.createObject("Child", root);
    lw::Object* grandchild = w.createObject("Grandchild", child);
    Probe* rp = addProbe(root, "r");
    Probe* gp = addProbe(grandchild, "g");
    EXPECT_EQ(grandchild->getInParent<Probe>(), gp) << "the object itself comes first";
    EXPECT_EQ(child->getInParent<Probe>(), rp);
    EXPECT_EQ(root->getInChildren<Probe>(), rp);
    EXPECT_EQ(child->getInChildren<Probe>(), gp);
    grandchild->setActive(false);
    // An inactive object is skipped unless the call asks for inactive ones with true.
    EXPECT_EQ(child->getInChildren<Probe>(), nullptr);
    EXPECT_EQ(child->getInChildren<Probe>(true), gp);
    EXPECT_EQ(root->getAllInChildren<Probe>(true).size(), 2u);
    EXPECT_EQ(w.find("Root/Child/Grandchild"), grandchild);
    EXPECT_EQ(root->find("Child/Grandchild"), grandchild);
    EXPECT_EQ(w.find("Root/Nobody"), nullptr);
    EXPECT_EQ(grandchild->path(), "Root/Child/Grandchild");
}

} // namespace
