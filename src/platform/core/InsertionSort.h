#pragma once

#include <iterator>
#include <utility>

namespace lw {

// A stable sort for the engine's short lists (the cameras, the canvases, the
// world's services: a handful each). It gives exactly std::stable_sort's
// order (a stable sort's result is fixed by the comparison alone), without
// its temporary buffer and in a fraction of its code: each std::stable_sort
// instance brings a merge sort, an in-place merge and a move-sort with it,
// about 3 KB of the page's code apiece. Quadratic, so only for short lists.
template <class It, class Less>
void insertionSort(It first, It last, Less less) {
    if (first == last) return;
    for (It i = std::next(first); i != last; ++i) {
        if (!less(*i, *std::prev(i))) continue;
        auto value = std::move(*i);
        It j = i;
        do {
            *j = std::move(*std::prev(j));
            --j;
        } while (j != first && less(value, *std::prev(j)));
        *j = std::move(value);
    }
}

} // namespace lw
