#include "platform/core/SharedSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

struct Item {
    int key;
    int tag; // where it stood: the sort compares keys only, so the tags show how ties came out
    bool operator==(const Item&) const = default;
};

// Sizes around the library's small-range cut-offs, and long lists that reach
// its partitions (and, for the sorted and reversed ones, its worst cases).
std::vector<std::vector<Item>> cases() {
    std::mt19937 random(11);
    std::vector<std::vector<Item>> out;
    for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 29, 30, 31, 64, 200, 1000, 5000}) {
        for (int keys : {1, 4, 1000000}) { // all ties, many ties, few ties
            std::vector<Item> v;
            for (int i = 0; i < n; ++i) v.push_back({int(random() % unsigned(keys)), i});
            out.push_back(v);
        }
        std::vector<Item> up, down;
        for (int i = 0; i < n; ++i) {
            up.push_back({i / 3, i});
            down.push_back({(n - i) / 3, i});
        }
        out.push_back(up);
        out.push_back(down);
    }
    return out;
}

} // namespace

TEST(SharedSort, GivesTheLibrarysOrderTiesIncluded) {
    const auto byKey = [](const Item& a, const Item& b) { return a.key < b.key; };
    for (const auto& input : cases()) {
        SCOPED_TRACE(input.size());
        std::vector<Item> expected = input, got = input;
        std::sort(expected.begin(), expected.end(), byKey);
        lw::sharedSort(got.begin(), got.end(), byKey);
        EXPECT_EQ(got, expected);

        expected = got = input;
        std::stable_sort(expected.begin(), expected.end(), byKey);
        lw::sharedStableSort(got.begin(), got.end(), byKey);
        EXPECT_EQ(got, expected);
    }
}

TEST(SharedSort, PointersAndStrings) {
    // The world sorts pointers to components, the content lists names.
    std::vector<Item> items = {{3, 0}, {1, 1}, {2, 2}, {1, 3}};
    std::vector<const Item*> expected, got;
    for (const Item& i : items) expected.push_back(&i);
    got = expected;
    const auto byKey = [](const Item* a, const Item* b) { return a->key < b->key; };
    std::sort(expected.begin(), expected.end(), byKey);
    lw::sharedSort(got.begin(), got.end(), byKey);
    EXPECT_EQ(got, expected);

    std::vector<std::string> names = {"scenes/b.json", "a", "scenes/a.json", "", "a", "scenes"};
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    lw::sharedSort(names.begin(), names.end());
    EXPECT_EQ(names, sorted);
}
