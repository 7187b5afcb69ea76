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

enum class Order { OldestFirst, NewestFirst };

/// Visits the functions of a list that they may change: one that is added meanwhile is left out, and so is
/// one that is removed before its turn.
template <class Visit>
void forEachListed(const std::vector<Function>& functions, Order order, Visit visit) {
    std::vector<Function> turns = functions;
    if (order == Order::NewestFirst) std::ranges::reverse(turns);
    for (const Function& fun : turns) {
        if (std::ranges::find(functions, fun) != functions.end()) visit(fun);
    }
}

/// Calls `fun(first, argas...)`.
inline void callWith(const Function& fun, const Value& first, std::vector<Value> argas) {
    argas.insert(argas.begin(), first);
    fun.apply(argas);
}

}  // namespace quorin::GameUtil
