#pragma once

#include <algorithm>
#include <numeric>
#include <vector>

namespace quorin {

/// A stable merge sort that stays within bounds whatever `before` answers; designer data brings NaN and
/// contradictions, on which the standard sorts are undefined. If `before` throws, the items are untouched.
template <class T, class Before>
void stableSort(std::vector<T>& items, Before before) {
    const size_t size = items.size();
    std::vector<size_t> order(size);
    std::vector<size_t> merged(size);
    std::iota(order.begin(), order.end(), size_t{0});

    for (size_t run = 1; run < size; run *= 2, order.swap(merged)) {
        for (size_t start = 0; start < size; start += 2 * run) {
            const size_t middle = std::min(start + run, size);
            const size_t end = std::min(middle + run, size);
            for (size_t left = start, right = middle, out = start; out < end; ++out) {
                const bool takeRight =
                    left == middle || (right < end && before(items[order[right]], items[order[left]]));
                merged[out] = order[takeRight ? right++ : left++];
            }
        }
    }

    std::vector<T> sorted;
    sorted.reserve(size);
    for (const size_t index : order) sorted.push_back(std::move(items[index]));
    items.swap(sorted);
}

}  // namespace quorin
