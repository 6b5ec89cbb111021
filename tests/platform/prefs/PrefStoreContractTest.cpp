// The behaviour the game relies on, run against every PrefStore. For the SQLite
// store every check is repeated after closing and reopening the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include "platform/backends/web/LocalStoragePrefStore.h"
#else
#include "platform/backends/native/SqlitePrefStore.h"
#endif
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/PrefTestFiles.h"

namespace lw {
namespace {
using namespace std::string_literals;

// Runs one set of tests against the entries in kStores, so the backends must agree on reads,
// writes, overwrites and deletes. SetUp opens a store in the test's own folder, the test writes
// through store_, and checkNowAndAfterReopen reads the values back. When the entry is persistent
// it reads them a second time through a newly opened store. That call replaces store_, so a
// reference to the old object must not be kept across it.
struct StoreKind {
    const char* name;
    bool persistent; // values must survive closing and reopening
    std::function<std::unique_ptr<PrefStore>(const test::PrefTestDir&)> open;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct as raw bytes.
void PrintTo(const StoreKind& kind, std::ostream* os) { *os << kind.name; }

#ifndef __EMSCRIPTEN__
std::unique_ptr<PrefStore> openSqlite(const test::PrefTestDir& dir) {
    // Starts non-empty so that the check below proves open cleared the notice, not merely that it
    // left it alone.
    std::string notice = "unset";
    auto store = SqlitePrefStore::open(dir.file("prefs.sqlite"), &notice);
    EXPECT_EQ(notice, "");
    // The memory fallback would pass every check below without touching disk.
    EXPECT_NE(dynamic_cast<SqlitePrefStore*>(store.get()), nullptr) << "fell back to memory";
    return store;
}
#endif

const StoreKind kStores[] = {
    {"Memory", false, [](const test::PrefTestDir&) { return std::make_unique<MemoryPrefStore>(); }},
#ifdef __EMSCRIPTEN__
    // The folder's name gives each test its own prefix; reopening finds the same entries.
    {"LocalStorage", true,
     [](const test::PrefTestDir& dir) -> std::unique_ptr<PrefStore> {
         return std::make_unique<LocalStoragePrefStore>("test:" + dir.path().string() + ":");
     }},
#else
    {"Sqlite", true, openSqlite},
#endif
};

class PrefStoreContract : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        store_ = GetParam().open(dir_);
        // A fatal failure in SetUp keeps the test body from running on a null store.
        ASSERT_TRUE(store_ && store_->ok());
    }

    // Runs `check` now and, for persistent stores, again on a reopened file.
    void checkNowAndAfterReopen(const std::function<void(PrefStore&)>& check) {
        {
            SCOPED_TRACE("before reopen");
            check(*store_);
        }
        if (!GetParam().persistent) return;
        // The old store must be gone before the new one opens. Assigning directly would run open
        // while the first connection still lives, and the check would no longer prove that values
        // survive a close.
        store_.reset();
        store_ = GetParam().open(dir_);
        ASSERT_TRUE(store_ && store_->ok());
        SCOPED_TRACE("after reopen");
        check(*store_);
    }

    // Declared before store_ and so destroyed after it: the store closes before its folder is
    // removed.
    test::PrefTestDir dir_;
    std::unique_ptr<PrefStore> store_;
};

TEST_P(PrefStoreContract, MissingKeysReadTheFallback) {
    checkNowAndAfterReopen([](PrefStore& s) {
        EXPECT_FALSE(s.hasKey("absent"));
        EXPECT_EQ(s.getInt("absent"), 0);
        EXPECT_EQ(s.getInt("absent", -7), -7);
        EXPECT_EQ(s.getString("absent"), "");
        EXPECT_EQ(s.getString("absent", "default"), "default");
    });
}

TEST_P(PrefStoreContract, ValuesRoundTripExactly) {
    const std::vector<int32_t> ints = {0, 1, -1, 42, -100000, std::numeric_limits<int32_t>::max(),
                                       std::numeric_limits<int32_t>::min()};
    // The s suffix keeps the bytes after the NUL: "nul\0inside"s has 10 characters, while a plain
    // literal would end after 3. The "end" behind 100000 x's shows up a value cut short.
    const std::vector<std::string> strings = {
        "",
        "plain",
        "it's \"quoted\"",
        "'); DELETE FROM prefs; --",
        "Ünïcødé — 日本語 🚗",
        "nul\0inside"s,
        "line\nbreak\ttab",
        std::string(100000, 'x') + "end",
    };
    for (size_t i = 0; i < ints.size(); ++i) store_->setInt("int." + std::to_string(i), ints[i]);
    for (size_t i = 0; i < strings.size(); ++i) store_->setString("str." + std::to_string(i), strings[i]);
    store_->setInt("overwritten", 1);
    store_->setInt("overwritten", 2);
    // This view has a null data pointer and length 0. It must be stored as an empty string under a
    // present key, hence the non-empty fallback when it is read back.
    store_->setString("null-view", std::string_view{});

    checkNowAndAfterReopen([&](PrefStore& s) {
        for (size_t i = 0; i < ints.size(); ++i) {
            const std::string key = "int." + std::to_string(i);
            EXPECT_TRUE(s.hasKey(key));
            // 99 is not in ints, so a lost key cannot pass for a stored value; with the default
            // fallback a lost 0 would go unnoticed.
            EXPECT_EQ(s.getInt(key, 99), ints[i]) << key;
        }
        for (size_t i = 0; i < strings.size(); ++i) {
            const std::string key = "str." + std::to_string(i);
            EXPECT_TRUE(s.hasKey(key));
            EXPECT_EQ(s.getString(key, "fallback"), strings[i]) << key;
        }
        EXPECT_EQ(s.getInt("overwritten"), 2);
        EXPECT_TRUE(s.hasKey("null-view"));
        EXPECT_EQ(s.getString("null-view", "fallback"), "");
    });
}

// Keys that differ only in case, whitespace, a NUL, or look like SQL or LIKE
// patterns must stay separate keys, and deleting one must touch no other.
TEST_P(PrefStoreContract, TrickyKeysStayDistinct) {
    const std::vector<std::string> keys = {
        "",
        "coins",
        "Coins",
        "coins ",
        "coins\0hidden"s,
        "it's",
        "say \"hi\"",
        "'; DROP TABLE prefs; --",
        "x' OR '1'='1",
        "%",
        "_",
        "ключ",
        "🚗",
        std::string(1000, 'k'),
    };
    // All keys are written before any is read, each with its own number: "coins" gets 101 and
    // "Coins" 102. If a store merged the two, "coins" would read 102 and fail.
    for (size_t i = 0; i < keys.size(); ++i) store_->setInt(keys[i], int32_t(i) + 100);
    checkNowAndAfterReopen([&](PrefStore& s) {
        for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(s.getInt(keys[i]), int32_t(i) + 100) << "key #" << i;
    });

    // Pasted into SQL text, the first key would make a WHERE clause true for all rows, and under
    // LIKE the second would match any key. Either would take the other 12 keys along.
    store_->deleteKey("x' OR '1'='1");
    store_->deleteKey("%");
    checkNowAndAfterReopen([&](PrefStore& s) {
        for (size_t i = 0; i < keys.size(); ++i) {
            const bool deleted = keys[i] == "x' OR '1'='1" || keys[i] == "%";
            EXPECT_EQ(s.hasKey(keys[i]), !deleted) << "key #" << i;
        }
    });
}

TEST_P(PrefStoreContract, WritingTheOtherKindReplacesTheValue) {
    store_->setInt("k", 5);
    // Nothing is converted between kinds: the stored 5 reads as "fb", not as "5".
    EXPECT_EQ(store_->getString("k", "fb"), "fb");
    store_->setString("k", "five");
    EXPECT_EQ(store_->getInt("k", -1), -1);
    EXPECT_EQ(store_->getString("k"), "five");

    // Empty string and zero look alike to a careless "unchanged, skip" check.
    store_->setString("zero", "");
    store_->setInt("zero", 0);
    store_->setInt("empty", 0);
    store_->setString("empty", "");

    checkNowAndAfterReopen([](PrefStore& s) {
        EXPECT_EQ(s.getString("k"), "five");
        EXPECT_EQ(s.getInt("k", -1), -1);
        // Had the second write been skipped as unchanged, "zero" would still hold a string and
        // this would read -1.
        EXPECT_EQ(s.getInt("zero", -1), 0);
        EXPECT_EQ(s.getString("zero", "fb"), "fb");
        EXPECT_EQ(s.getString("empty", "fb"), "");
        EXPECT_EQ(s.getInt("empty", -1), -1);
    });
}

TEST_P(PrefStoreContract, DeleteKeyAndDeleteAll) {
    store_->setInt("a", 1);
    store_->setString("b", "two");
    store_->setInt("c", 3);
    store_->deleteKey("b");
    store_->deleteKey("never-written");
    checkNowAndAfterReopen([](PrefStore& s) {
        EXPECT_TRUE(s.hasKey("a"));
        EXPECT_FALSE(s.hasKey("b"));
        EXPECT_EQ(s.getString("b", "gone"), "gone");
        EXPECT_EQ(s.getInt("c"), 3);
    });

    store_->deleteAll();
    // Written after deleteAll, so it shows that the store still accepts writes and that the wipe
    // does not reach later ones.
    store_->setInt("after", 7);
    checkNowAndAfterReopen([](PrefStore& s) {
        EXPECT_FALSE(s.hasKey("a"));
        EXPECT_FALSE(s.hasKey("c"));
        EXPECT_EQ(s.getInt("after"), 7);
    });
}

// The names end up in test names such as Stores/PrefStoreContract.DeleteKeyAndDeleteAll/Sqlite, so
// they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Stores, PrefStoreContract, testing::ValuesIn(kStores),
                         [](const testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

} // namespace
} // namespace lw
