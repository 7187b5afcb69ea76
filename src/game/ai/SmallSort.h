#pragma once

#include <utility>
#include <vector>

namespace quorin::ai {

/// A stable insertion sort for the few items that an AI tick sorts: it allocates nothing, and stays within
/// bounds whatever `before` answers, as designer data brings NaN and contradictions.
template <class T, class Before>
void smallSort(std::vector<T>& items, Before before) {
    for (size_t i = 1; i < items.size(); ++i) {
        T item = std::move(items[i]);
        size_t j = i;
        while (j > 0 && before(item, items[j - 1])) {
            items[j] = std::move(items[j - 1]);
            --j;
        }
        items[j] = std::move(item);
    }
}

}  // namespace quorin::ai
