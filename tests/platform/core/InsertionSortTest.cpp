/*
 * Checks the insertion sort against std::stable_sort on short, reversed, tied and pseudo-random
 * lists, then on a list of pointers that cannot be copied. Each key is tagged with its starting
 * place, so a swap of equal keys shows as a difference. The comparison sees only the key.
 */
#include "platform/core/InsertionSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

struct Item {
    int key;
    int tag; // where it stood, to see that equal keys keep their order
    bool operator==(const Item&) const = default;
};

std::vector<Item> tagged(const std::vector<int>& keys) {
    std::vector<Item> out;
    for (size_t i = 0; i < keys.size(); ++i) out.push_back({keys[i], int(i)});
    return out;
}

} // namespace

TEST(InsertionSort, GivesStableSortsOrder) {
    // The seed is fixed, so every run sorts the same keys.
    std::mt19937 random(7);
    std::vector<std::vector<int>> cases = {{}, {1}, {2, 1}, {1, 1, 1, 1}, {5, 4, 3, 2, 1}, {3, 1, 3, 1, 2, 2}};
    for (int n : {17, 64, 200}) {
        std::vector<int> keys(static_cast<size_t>(n));
        for (int& k : keys) k = int(random() % 8); // many ties
        cases.push_back(keys);
    }
    const auto less = [](const Item& a, const Item& b) { return a.key < b.key; };
    for (const auto& keys : cases) {
        SCOPED_TRACE(keys.size());
        // Both lists start out equal, and the later comparison covers tags as well as keys.
        std::vector<Item> expected = tagged(keys), got = expected;
        std::stable_sort(expected.begin(), expected.end(), less);
        lw::insertionSort(got.begin(), got.end(), less);
        EXPECT_EQ(got, expected);
    }
}

TEST(InsertionSort, MovesOnlyTypes) {
    // The world's services are unique_ptrs: the sort moves and never copies.
    std::vector<std::unique_ptr<int>> v;
    for (int k : {3, 1, 2, 1}) v.push_back(std::make_unique<int>(k));
    // The first of the two 1s in 3, 1, 2, 1; a stable sort must bring this very pointer to the
    // front.
    const int* firstOne = v[1].get();
    lw::insertionSort(v.begin(), v.end(), [](const auto& a, const auto& b) { return *a < *b; });
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].get(), firstOne);
    EXPECT_EQ(*v[0], 1);
    EXPECT_EQ(*v[1], 1);
    EXPECT_EQ(*v[2], 2);
    EXPECT_EQ(*v[3], 3);
}
