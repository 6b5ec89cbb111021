// The browser store's own rules; the behaviour every store shares is in
// tests/platform/prefs/PrefStoreContractTest.cpp.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "FakeBrowser.h"
#include "platform/backends/web/LocalStoragePrefStore.h"
#include "platform/core/Log.h"

namespace lw {
namespace {

class LocalStorageStore : public testing::Test {
protected:
    void SetUp() override { test::resetStorage(); }
    void TearDown() override { test::resetStorage(); }

    std::unique_ptr<LocalStoragePrefStore> open() {
        return std::make_unique<LocalStoragePrefStore>(std::string(LocalStoragePrefStore::kPrefix),
                                                       [this](std::string_view text) { notices.emplace_back(text); });
    }

    std::vector<std::string> notices;
};

TEST_F(LocalStorageStore, KeepsEachKindTaggedUnderTheGamesPrefix) {
    auto store = open();
    store->setInt("sample.runs", 42);
    store->setString("name", "Ann");
    store->setInt("neg", INT_MIN);
    EXPECT_EQ(test::rawItem("laneway:sample.runs"), "i:42");
    EXPECT_EQ(test::rawItem("laneway:name"), "s:Ann");
    EXPECT_EQ(test::rawItem("laneway:neg"), "i:-2147483648");
    EXPECT_EQ(test::rawItem("sample.runs"), std::nullopt);
    EXPECT_TRUE(notices.empty());
}

TEST_F(LocalStorageStore, ValuesOfAnotherShapeReadAsMissing) {
    struct Case {
        const char* raw;
        bool isInt;
        int32_t i;
        bool isString;
        const char* s;
    };
    const Case cases[] = {
        {"i:7", true, 7, false, ""},
        {"i:-2147483648", true, INT_MIN, false, ""},
        {"s:", false, 0, true, ""},
        {"s:i:5", false, 0, true, "i:5"},
        {"i:", false, 0, false, ""},
        {"i:12x", false, 0, false, ""},
        {"i: 5", false, 0, false, ""},
        {"i:+5", false, 0, false, ""},
        {"i:2147483648", false, 0, false, ""},
        {"i:-2147483649", false, 0, false, ""},
        {"42", false, 0, false, ""},
        {"x:1", false, 0, false, ""},
        {"", false, 0, false, ""},
        {"s:日本", false, 0, false, ""}, // characters that are not bytes: typed in by hand
    };
    auto store = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        test::setRawItem("laneway:k", c.raw);
        EXPECT_EQ(store->hasKey("k"), c.isInt || c.isString);
        EXPECT_EQ(store->getInt("k", -99), c.isInt ? c.i : -99);
        EXPECT_EQ(store->getString("k", "fallback"), c.isString ? c.s : "fallback");
    }
}

TEST_F(LocalStorageStore, DeleteAllRemovesOnlyTheGamesEntries) {
    test::setRawItem("other-app:coins", "9");
    test::setRawItem("laneway", "not ours: no colon");
    auto store = open();
    store->setInt("coins", 5);
    store->setString("name", "x");
    store->deleteAll();
    EXPECT_FALSE(store->hasKey("coins"));
    EXPECT_EQ(test::rawItem("laneway:coins"), std::nullopt);
    EXPECT_EQ(test::rawItem("laneway:name"), std::nullopt);
    EXPECT_EQ(test::rawItem("other-app:coins"), "9");
    EXPECT_EQ(test::rawItem("laneway"), "not ours: no colon");
}

TEST_F(LocalStorageStore, ARefusedWriteIsLoggedShownOnceAndKeptForThisVisit) {
    auto store = open();
    store->setInt("coins", 1);
    test::failWrites("QuotaExceededError");
    LogCapture log;
    store->setInt("coins", 5);
    store->setString("car", "red");
    EXPECT_TRUE(log.contains(
        "[prefs] error: could not save 'coins' in the browser's storage (QuotaExceededError); it lasts for this visit only"))
        << log.text();
    EXPECT_TRUE(log.contains("could not save 'car'")) << log.text();
    EXPECT_EQ(notices, std::vector<std::string>{std::string(LocalStoragePrefStore::kUnsavedNotice)});
    EXPECT_FALSE(store->saving());

    // The game goes on seeing what it wrote; the page's storage keeps the last saved value.
    EXPECT_EQ(store->getInt("coins"), 5);
    EXPECT_EQ(store->getString("car"), "red");
    EXPECT_EQ(test::rawItem("laneway:coins"), "i:1");

    // Once the browser takes writes again, they reach storage.
    test::failWrites("");
    store->setInt("coins", 7);
    EXPECT_EQ(test::rawItem("laneway:coins"), "i:7");
    EXPECT_EQ(store->getInt("coins"), 7);
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(LocalStorageStore, StorageThatCannotBeUsedIsReportedAtOnceAndPlayGoesOnInMemory) {
    test::failAccess("SecurityError");
    LogCapture log;
    auto store = open();
    EXPECT_TRUE(log.contains("[prefs] error: the browser's storage cannot be used (SecurityError)")) << log.text();
    EXPECT_EQ(notices.size(), 1u);
    log.clear();

    store->setInt("sample.runs", 1);
    store->setString("name", "Ann");
    EXPECT_EQ(store->getInt("sample.runs"), 1);
    EXPECT_EQ(store->getString("name"), "Ann");
    store->deleteKey("name");
    EXPECT_FALSE(store->hasKey("name"));
    EXPECT_EQ(log.text(), "") << "one report at start, not one per write";
    EXPECT_EQ(notices.size(), 1u);
}

} // namespace
} // namespace lw
