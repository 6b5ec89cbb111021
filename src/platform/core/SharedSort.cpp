/*
 * Runs std::sort over the pointers, with the caller's comparison deciding the order.
 */
#include "platform/core/SharedSort.h"

#include <algorithm>

namespace lw {

void sortPointers(const void** first, const void** last, ElementLess less) {
    std::sort(first, last, [less](const void* a, const void* b) { return less(a, b); });
}

} // namespace lw
