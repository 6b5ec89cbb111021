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

// PrefGroup's scope on a store that is not the installed one.
struct GroupOf {
    explicit GroupOf(PrefStore& store) : store(store) { store.beginGroup(); }
    ~GroupOf() { store.endGroup(); }
    PrefStore& store;
};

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

// A group waits until its end, then lands whole: the journal entry first,
// then the keys, then the journal goes.
TEST_F(LocalStorageStore, AGroupLandsWholeAtItsEnd) {
    auto store = open();
    store->setInt("TotalMoney", 10);
    store->beginGroup();
    store->setInt("TotalMoney", 250);
    store->setString("UnlockedCars", "1_0_0_0_0_");
    store->deleteKey("health");
    EXPECT_EQ(store->getInt("TotalMoney"), 250) << "the group reads its own writes";
    EXPECT_EQ(test::rawItem("laneway:TotalMoney"), "i:10") << "nothing reaches storage before the end";
    EXPECT_EQ(test::rawItem("laneway:UnlockedCars"), std::nullopt);
    store->endGroup();
    EXPECT_EQ(test::rawItem("laneway:TotalMoney"), "i:250");
    EXPECT_EQ(test::rawItem("laneway:UnlockedCars"), "s:1_0_0_0_0_");
    EXPECT_EQ(test::rawItem("~laneway:journal"), std::nullopt);
    EXPECT_EQ(test::itemCount(), 2);
}

// The page closed at every moment of a group's save: the next visit finds the
// store before the group or after it, never between.
TEST_F(LocalStorageStore, APageClosedDuringAGroupReloadsToAllOrNothingOfIt) {
    // The journal, three keys, the journal's removal; then past the end.
    for (int changes = 0; changes <= 6; ++changes) {
        SCOPED_TRACE("changes let through: " + std::to_string(changes));
        test::resetStorage();
        test::setRawItem("laneway:TotalMoney", "i:100");
        test::setRawItem("laneway:TotalGold", "i:5");
        test::setRawItem("laneway:health", "i:3");
        {
            LogCapture quiet;
            auto page = open();
            test::closePageAfter(changes);
            GroupOf group(*page);
            page->setInt("TotalMoney", 40);
            page->setString("UnlockedCars", "0_1_0_0_0_");
            page->deleteKey("health");
        }
        test::closePageAfter(-1);
        auto reloaded = open();
        const bool after = changes > 0;
        EXPECT_EQ(reloaded->getInt("TotalMoney"), after ? 40 : 100);
        EXPECT_EQ(reloaded->getString("UnlockedCars", "none"), after ? "0_1_0_0_0_" : "none");
        EXPECT_EQ(reloaded->hasKey("health"), !after);
        EXPECT_EQ(reloaded->getInt("TotalGold"), 5);
        EXPECT_EQ(test::rawItem("~laneway:journal"), std::nullopt) << "replayed once, the journal is gone";
        EXPECT_EQ(test::rawItem("laneway:TotalMoney"), after ? "i:40" : "i:100");
    }
}

// A group that cannot be written at all stays whole in memory; a later write
// outside it never lets an older journal win at the next visit.
TEST_F(LocalStorageStore, AGroupTheBrowserRefusesIsKeptForThisVisitOnly) {
    auto store = open();
    store->setInt("TotalMoney", 100);
    test::failWrites("QuotaExceededError");
    LogCapture log;
    {
        GroupOf group(*store);
        store->setInt("TotalMoney", 40);
        store->setInt("TotalGold", 9);
    }
    EXPECT_TRUE(log.contains("could not save a group of 2 writes in the browser's storage (QuotaExceededError)"))
        << log.text();
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(store->getInt("TotalMoney"), 40);
    EXPECT_EQ(store->getInt("TotalGold"), 9);
    EXPECT_EQ(test::rawItem("laneway:TotalMoney"), "i:100");
    EXPECT_EQ(test::rawItem("laneway:TotalGold"), std::nullopt);
    EXPECT_EQ(test::rawItem("~laneway:journal"), std::nullopt);
}

// The journal was written but the page died applying it, and the next visit's
// storage refuses part of the replay: the journal stays, and writes made in
// that visit go into it too, so the visit after that ends up with the newest.
TEST_F(LocalStorageStore, AJournalThatCannotBeReplayedKeepsTheNewestValues) {
    {
        LogCapture quiet;
        auto page = open();
        test::closePageAfter(1); // the journal only
        GroupOf group(*page);
        page->setInt("TotalMoney", 40);
        page->setInt("TotalGold", 9);
    }
    test::closePageAfter(-1);
    ASSERT_TRUE(test::rawItem("~laneway:journal").has_value());
    test::failWrites("QuotaExceededError");
    {
        LogCapture quiet;
        auto visit = open();
        EXPECT_EQ(visit->getInt("TotalMoney"), 40) << "memory holds what storage refused";
        test::failWrites("");
        visit->setInt("TotalMoney", 55);
    }
    auto next = open();
    EXPECT_EQ(next->getInt("TotalMoney"), 55);
    EXPECT_EQ(next->getInt("TotalGold"), 9);
    EXPECT_EQ(test::rawItem("~laneway:journal"), std::nullopt);
}

// A journal entry edited by hand is dropped, not half applied.
TEST_F(LocalStorageStore, AnUnreadableJournalIsRemoved) {
    test::setRawItem("laneway:TotalMoney", "i:100");
    for (const char* journal : {"J1;i10:TotalMoney", "J1;s3:abc9:xy", "J2;c;", "garbage", "J1;x1:a"}) {
        SCOPED_TRACE(journal);
        test::setRawItem("~laneway:journal", journal);
        LogCapture log;
        auto store = open();
        EXPECT_TRUE(log.contains("journal of saved writes in the browser's storage is unreadable")) << log.text();
        EXPECT_EQ(store->getInt("TotalMoney"), 100);
        EXPECT_EQ(test::rawItem("~laneway:journal"), std::nullopt);
    }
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
