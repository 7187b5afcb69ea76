#pragma once

#include <string_view>
#include <vector>

#include "platform/geometry/Point.h"
#include "runtime/Value.h"

/// The draws that every shop makes among the candidate rows of one box.
namespace quorin::shop {

/// How a candidate without a numeric `chance` weighs.
enum class MissingChance {
    /// It counts 1 like any other weight.
    countsOne,
    /// The total is then no number, and every candidate gets one ticket.
    evensAll,
};

/// Draws one row by tickets: each candidate holds int(100 × chance ÷ total) + 1 of them, so a `chance` of
/// 0 can still be drawn (designer weights are tuned to that). Null for no candidates.
Value drawByTickets(const std::vector<Value>& candidates, MissingChance missing);

/// The row's `con` is absent or holds.
bool passes(const Value& row);

/// A pool entry is a row reduced to its `id`, with its `type` kept beside it, so that typed (equipment)
/// rows are found again in their box.
Value poolEntry(const Value& row);

/// The entry's `id` and `type` are the row's; a missing `type` only matches a missing one.
bool sameRow(const Value& entry, const Value& row);

/// "循环" and "2" are the redraw rules whose drawn row may come again.
bool isCyclic(const Value& buyType);

/// The grid of the shops' rows: as many columns as fit with a gap of 40 each, the rest of the width shared
/// out evenly; each line lies a row's height and 30 below the last.
struct Grid {
    int columns = 1;
    double step = 0;
    /// The place of the `index`-th row, from 0.
    Point place(int index, double rowHeight) const;
};
Grid gridOf(double areaWidth, double rowWidth);

/// The first entry of a parameter string such as "钻:60", as {key, value}; absent ones give an empty key.
struct ParWord {
    std::string key;
    Value value;
};
ParWord parItem(const Value& par, std::string_view key);

}  // namespace quorin::shop
