#pragma once

#include <algorithm>
#include <vector>

#include "runtime/Value.h"

namespace quorin {

/// A copy of a list's items from the last to the first, the order in which much of the engine takes them.
/// Nothing for what is no list.
inline std::vector<Value> lastFirst(const Value& list) {
    std::vector<Value> items = list.isList() ? list.peek<List>()->snapshot() : std::vector<Value>();
    std::reverse(items.begin(), items.end());
    return items;
}

}  // namespace quorin
