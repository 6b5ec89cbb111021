// The engine's mesh registry: added meshes first, the shared built-in set,
// registrations, and the fallback for a name nobody knows.
#include "platform/render/MeshLibrary.h"

#include "platform/core/Engine.h"
#include "platform/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lw {
namespace {

TEST(MeshLibrary, TheUnitShapesHaveUnitBounds) {
    struct Case {
        const char* name;
        glm::vec3 min, max;
    };
    // The box and cylinder are centred on the origin, while the wedge stands on y = 0 and the
    // plane lies flat in it, so its min and max y are both 0.
    const Case cases[] = {
        {"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"cylinder", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"plane", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
        {"wedge", {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh* m = MeshLibrary::builtIn(c.name);
        ASSERT_NE(m, nullptr);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(m->boundsMin()[i], c.min[i], 1e-5f) << "axis " << i;
            EXPECT_NEAR(m->boundsMax()[i], c.max[i], 1e-5f) << "axis " << i;
        }
    }
}

// Counts the runs of makeMarker. It sits outside the test so that the maker, handed over as a
// plain function, can reach it.
int madeCount = 0;
Mesh makeMarker() {
    ++madeCount;
    MeshBuilder b("test_marker");
    b.box({0, 0, 0}, {3, 1, 1});
    return b.build();
}
// Has the same name as makeMarker's mesh but is 9 wide instead of 3, so the width tells which
// maker was used.
Mesh makeOtherMarker() {
    MeshBuilder b("test_marker");
    b.box({0, 0, 0}, {9, 1, 1});
    return b.build();
}

TEST(MeshLibrary, ARegisteredMeshIsMadeOnFirstUseOnceAndATwiceRegisteredNameKeepsTheFirst) {
    LogCapture log;
    MeshLibrary::registerBuiltIns({{"test_marker", makeMarker}});
    const auto& names = MeshLibrary::builtInNames();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::count(names.begin(), names.end(), "test_marker"), 1) << "listed before it is made";
    // Registering and listing the name must not run the maker; the builtIn() call below is what
    // does.
    EXPECT_EQ(madeCount, 0);
    const Mesh* m = MeshLibrary::builtIn("test_marker");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(MeshLibrary::builtIn("test_marker"), m);
    EXPECT_EQ(madeCount, 1) << "made once, shared";

    MeshLibrary::registerBuiltIns({{"test_marker", makeOtherMarker}});
    EXPECT_TRUE(log.contains("[render] error: built-in mesh \"test_marker\" is registered twice; the first one stays"))
        << log.text();
    World w;
    // A width of 3 shows that the first maker still stands, and that a world's library reaches
    // registered meshes too.
    EXPECT_NEAR(MeshLibrary::of(w).find("test_marker")->boundsSize().x, 3.0f, 1e-5f);
}

TEST(MeshLibrary, FindsAddedMeshesFirstAndShowsTheFallbackForUnknownNames) {
    World w;
    MeshLibrary& lib = MeshLibrary::of(w);
    // The empty name means no mesh, so it gives null and not the fallback.
    EXPECT_EQ(lib.find(""), nullptr);
    EXPECT_EQ(lib.find("box"), MeshLibrary::builtIn("box"));

    // The builder's name is the name add() files the mesh under, so this one hides the built-in
    // box in this library.
    MeshBuilder b("box");
    b.box({0, 0, 0}, {2, 2, 2});
    lib.add(b.build());
    EXPECT_NEAR(lib.find("box")->boundsSize().x, 2.0f, 1e-5f);
    EXPECT_NEAR(MeshLibrary::builtIn("box")->boundsSize().x, 1.0f, 1e-5f) << "other worlds keep the built-in one";
    MeshBuilder c("crate");
    c.box({0, 0, 0}, {1, 1, 1});
    lib.add(c.build());
    EXPECT_TRUE(lib.has("crate"));
    const std::vector<std::string> names = lib.names();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::count(names.begin(), names.end(), "crate"), 1);
    // "box" is now both added and built in, yet it must be listed once.
    EXPECT_EQ(std::count(names.begin(), names.end(), "box"), 1);

    LogCapture log;
    EXPECT_FALSE(lib.has("bxo"));
    EXPECT_EQ(lib.find("bxo"), &MeshLibrary::fallback());
    EXPECT_EQ(lib.find("bxo"), &MeshLibrary::fallback());
    EXPECT_TRUE(log.contains("[render] error: no mesh named \"bxo\"; showing the fallback mesh")) << log.text();
    // Equal first and last positions mean the name occurs once, though it was looked up twice.
    // They would also be equal if it were missing, so the check above is needed as well.
    EXPECT_EQ(log.text().find("bxo"), log.text().rfind("bxo")) << "reported once";
}

} // namespace
} // namespace lw
