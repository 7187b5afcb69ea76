#pragma once

#include <algorithm>
#include <vector>

#include "runtime/Function.h"

namespace quorin::GameUtil {

/// False when it is null or was there already.
inline bool addOnce(std::vector<Function>& functions, const Function& fun) {
    if (!fun || std::ranges::find(functions, fun) != functions.end()) return false;
    functions.push_back(fun);
    return true;
}

/// A copy, so that a function may add and remove others while the list is walked.
inline std::vector<Function> newestFirst(const std::vector<Function>& functions) {
    return {functions.rbegin(), functions.rend()};
}

}  // namespace quorin::GameUtil
