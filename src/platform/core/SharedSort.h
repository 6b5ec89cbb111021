#pragma once

#include "platform/core/FunctionRef.h"

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace lw {

// Sorts that share one instance of std::sort. Every std::sort or
// std::stable_sort call with its own element type or comparator is a new
// instance of the whole algorithm (a quicksort, an insertion sort, the small
// fixed sorts; a merge sort, an in-place merge and a move-sort for the stable
// one), 2-4 KB of the page's code each. These sort pointers to the elements
// instead, always with the same pointer type and comparator type, and then put
// the elements in the pointers' order.
//
// The order is exactly std::sort's, ties included: the library's algorithm
// decides every step from the comparisons' results and the positions alone,
// and it sees the same comparisons here. That holds for trivially copyable
// elements, for which the library takes the same small-range cut-off as for
// pointers; for others (strings) it may cut over sooner, so elements that
// compare equal may come out in another order than a direct std::sort of
// them would give: sort those only where equal means the same (names by <,
// or a total order). The cost is two short vectors and one indirect call per
// comparison: for lists sorted now and then or short ones (the physics step's
// new contacts, a few a step; the renderer's draw orders, measured the same
// frame time either way), not for long lists sorted in the game logic's frame.
using ElementLess = FunctionRef<bool(const void*, const void*)>;

// The one instance: sorts [first, last) by what the pointers point at.
void sortPointers(const void** first, const void** last, ElementLess less);

namespace detail {
template <class It>
void putInOrder(It first, const std::vector<const void*>& order) {
    using T = std::iter_value_t<It>;
    std::vector<T> sorted;
    sorted.reserve(order.size());
    for (const void* p : order) sorted.push_back(std::move(*const_cast<T*>(static_cast<const T*>(p))));
    std::move(sorted.begin(), sorted.end(), first);
}

template <class It>
std::vector<const void*> addresses(It first, It last) {
    std::vector<const void*> out(size_t(last - first));
    for (size_t i = 0; i < out.size(); ++i) out[i] = std::to_address(first + std::iter_difference_t<It>(i));
    return out;
}

// Both sorts below: the elements' addresses sorted by `less`, which compares
// what two addresses point at, then the elements moved into that order.
template <class It>
void sortThroughPointers(It first, It last, ElementLess less) {
    if (last - first < 2) return;
    std::vector<const void*> order = addresses(first, last);
    sortPointers(order.data(), order.data() + order.size(), less);
    putInOrder(first, order);
}
} // namespace detail

// std::sort(first, last, less), the same order.
template <std::contiguous_iterator It, class Less>
void sharedSort(It first, It last, Less less) {
    using T = std::iter_value_t<It>;
    detail::sortThroughPointers(first, last, [&less](const void* a, const void* b) {
        return bool(less(*static_cast<const T*>(a), *static_cast<const T*>(b)));
    });
}

// std::stable_sort(first, last, less), the same order: elements that compare
// equal are ordered by where they stand, which makes the order total, and a
// total order has one sorted result whatever the algorithm.
template <std::contiguous_iterator It, class Less>
void sharedStableSort(It first, It last, Less less) {
    using T = std::iter_value_t<It>;
    detail::sortThroughPointers(first, last, [&less](const void* a, const void* b) {
        const T& x = *static_cast<const T*>(a);
        const T& y = *static_cast<const T*>(b);
        if (less(x, y)) return true;
        if (less(y, x)) return false;
        return std::less<const void*>()(a, b);
    });
}

// std::sort(first, last): by operator<.
template <std::contiguous_iterator It>
void sharedSort(It first, It last) {
    sharedSort(first, last, std::less<>());
}

} // namespace lw
