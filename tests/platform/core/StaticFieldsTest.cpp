/*
 * Checks static class fields that macros register so that they can be set by name, dumped as JSON
 * and restored from a dump. Record holds plain values, Later a sparse field, and Keeper a
 * reference that its own enable and disable hooks maintain. The fields belong to the process and
 * not to a world, so a value set in one test stays until something writes it again.
 */
#include "platform/core/Engine.h"

#include "platform/core/StaticFields.h"

#include <gtest/gtest.h>

namespace {

struct Record {
    static int theme;
    static std::string stars;
    static bool muted;
};
int Record::theme = 1;
std::string Record::stars = "0_0_0_0_0_";
bool Record::muted = false;
LW_STATIC_FIELD(Record, theme);
LW_STATIC_FIELD(Record, stars);
LW_STATIC_FIELD(Record, muted);

// A field added after runs were recorded: those runs' dumps never named it.
struct Later {
    static int road;
};
int Later::road = 0;
LW_STATIC_FIELD_SPARSE(Later, road);

class Keeper : public lw::Component {
public:
    static Keeper* _keeper;
    // The first keeper enabled takes the place; one enabled later leaves it alone.
    void onEnable() override {
        if (!_keeper) _keeper = this;
    }
    // Only the keeper that holds the place gives it up, so disabling another one does not clear
    // the reference.
    void onDisable() override {
        if (_keeper == this) _keeper = nullptr;
    }
};
Keeper* Keeper::_keeper = nullptr;
LW_REGISTER_COMPONENT(Keeper);
LW_STATIC_FIELD(Keeper, _keeper);

TEST(StaticFields, SetByNameWithJsonOrPlainText) {
    struct Case {
        const char* assignment;
        bool ok;
        const char* error;
    };
    // The cases run in order on the same fields, and the class name may be left out, as in
    // "theme=3".
    const Case cases[] = {
        {"theme=3", true, ""},
        {"Record.stars=3_2_1_0_0_", true, ""},
        {"stars=true", true, ""}, // a text field takes a JSON-looking value as the text it is
        {"stars=\"1_1_1_1_1_\"", true, ""},
        {"muted=true", true, ""},
        {"theme=high", false, "--set Record.theme: expected an integer"},
        {"nothing=1", false, "unknown field \"nothing\""},
        {"theme", false, "expected FIELD=VALUE"},
        {"_keeper=Manager", false, "a static reference cannot be set"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(lw::StaticFields::set(c.assignment, &error), c.ok) << c.assignment;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.assignment << ": " << error;
    }
    // Still 3: the later "theme=high" was refused without touching the value. For stars the last
    // of three accepted texts counts.
    EXPECT_EQ(Record::theme, 3);
    EXPECT_EQ(Record::stars, "1_1_1_1_1_");
    EXPECT_TRUE(Record::muted);
}

TEST(StaticFields, DumpShowsValuesAndReferencesAsPaths) {
    lw::World w;
    lw::Object* parent = w.createObject("Manager");
    // The object is active, so add runs the enable hook at once and the reference is set before
    // the dump.
    w.createObject("Inner", parent)->add<Keeper>();
    auto j = lw::StaticFields::dump();
    EXPECT_EQ(j["Keeper"]["_keeper"], "Manager/Inner");
    // Switching off the parent disables the keeper on its child as well.
    parent->setActive(false);
    j = lw::StaticFields::dump();
    EXPECT_TRUE(j["Keeper"]["_keeper"].is_null()) << "cleared when disabled";
    EXPECT_TRUE(j["Record"].contains("stars"));
}

TEST(StaticFields, ASparseFieldIsDumpedOnlyAwayFromItsFirstValueAndRestoredToIt) {
    Later::road = 0;
    const auto before = lw::StaticFields::dump();
    EXPECT_FALSE(before.contains("Later")) << "an untouched sparse field leaves the dump as it was";
    Later::road = 2;
    auto j = lw::StaticFields::dump();
    EXPECT_EQ(j["Later"]["road"], 2);
    lw::StaticFields::restore(j);
    EXPECT_EQ(Later::road, 2);
    // A snapshot taken before the field existed puts its first value back.
    lw::StaticFields::restore(before);
    EXPECT_EQ(Later::road, 0);
    std::string error;
    ASSERT_TRUE(lw::StaticFields::set("Later.road=3", &error)) << error;
    EXPECT_EQ(lw::StaticFields::dump()["Later"]["road"], 3) << "--set reaches it like any other";
    // The field outlives the test, so it goes back to its first value.
    Later::road = 0;
}

} // namespace
