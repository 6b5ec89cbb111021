// Process-wide Prefs access and the default store location.
#include <gtest/gtest.h>

#include "support/ScopedEnv.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/Prefs.h"

namespace lw {
namespace {

// Checks that the static Prefs calls reach the installed store, or one in memory when none is
// installed, and how the default file path follows from the environment. The store is shared by
// the whole process, so the fixture clears it before and after each test to keep values from
// leaking into the next. Captured log text shows whether the memory fallback was used.
size_t countOf(const std::string& text, const std::string& needle) {
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
    return count;
}

class PrefsTest : public testing::Test {
protected:
    void SetUp() override { Prefs::install(nullptr); }
    void TearDown() override { Prefs::install(nullptr); }
};

TEST_F(PrefsTest, WithoutAStoreUsesMemoryAndWarnsOnce) {
    LogCapture cap;
    EXPECT_FALSE(Prefs::hasKey("coins"));
    Prefs::setInt("coins", 4);
    Prefs::setString("car", "coupe");
    EXPECT_EQ(Prefs::getInt("coins"), 4);
    EXPECT_EQ(Prefs::getString("car"), "coupe");
    EXPECT_TRUE(Prefs::store().ok());
    // Counted rather than merely searched for, since a warning repeated on later calls would also
    // be found.
    EXPECT_EQ(countOf(cap.text(), "[prefs] warning: no store installed, using memory\n"), 1u) << cap.text();
}

TEST_F(PrefsTest, ForwardsEveryCallToTheInstalledStore) {
    auto owned = std::make_unique<MemoryPrefStore>();
    // Taken before the move, which empties owned but leaves the object at its address, so the test
    // can look behind Prefs.
    MemoryPrefStore& store = *owned;
    store.setString("name", "Ana");
    LogCapture cap;
    Prefs::install(std::move(owned));
    EXPECT_EQ(&Prefs::store(), &store);

    EXPECT_EQ(Prefs::getString("name"), "Ana");
    EXPECT_EQ(Prefs::getString("missing", "fb"), "fb");
    EXPECT_EQ(Prefs::getInt("missing", 9), 9);
    Prefs::setInt("coins", 3);
    EXPECT_EQ(store.getInt("coins"), 3);
    EXPECT_TRUE(Prefs::hasKey("coins"));
    Prefs::deleteKey("coins");
    EXPECT_FALSE(store.hasKey("coins"));
    Prefs::deleteAll();
    EXPECT_FALSE(store.hasKey("name"));
    // An empty log shows that no call fell back to memory.
    EXPECT_EQ(cap.text(), "");
}

using laneway_test::ScopedEnv;

TEST(PrefsPath, FollowsXdgDataHomeThenHome) {
    struct Case {
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    // XDG_DATA_HOME counts only as an absolute path: "/data" is used, while an empty value or
    // "relative/dir" gives way to HOME. With HOME unset or empty too, the file lands in the
    // current directory.
    const Case cases[] = {
        {"/data", "/home/p", "/data/laneway/prefs.sqlite"},
        {std::nullopt, "/home/p", "/home/p/.local/share/laneway/prefs.sqlite"},
        {"", "/home/p", "/home/p/.local/share/laneway/prefs.sqlite"},
        {"relative/dir", "/home/p", "/home/p/.local/share/laneway/prefs.sqlite"},
        {std::nullopt, std::nullopt, "./laneway-prefs.sqlite"},
        {std::nullopt, "", "./laneway-prefs.sqlite"},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(defaultPrefsPath(), c.expected)
            << "XDG_DATA_HOME=" << c.xdg.value_or("<unset>") << " HOME=" << c.home.value_or("<unset>");
    }
}

} // namespace
} // namespace lw
