/*
 * Picks shop rows at random by weight and gives the row tests, pool entries, grid places and
 * parameter lookup used around those draws. The functions keep no state between calls; a draw
 * depends on its candidates, the rule for missing weights and Util::getRandom().
 */
#include "kiv/shop/ShopDraw.h"

#include <algorithm>
#include <cmath>

#include "logic/rules/Conditions.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Params.h"

namespace quorin::shop {
namespace {

constexpr double kTicketScale = 100;
constexpr double kColumnGap = 40;
constexpr double kLineGap = 30;

// Under evensAll a missing weight stays NaN, which spreads into the total and makes the draw even.
double weightOf(const Value& row, MissingChance missing) {
    const Value chance = row.opt("chance");
    const double weight = chance.isAbsent() ? kNaN : chance.toNumber();
    if (std::isnan(weight) && missing == MissingChance::countsOne) return 1;
    return weight;
}

}  // namespace

Value drawByTickets(const std::vector<Value>& candidates, MissingChance missing) {
    if (candidates.empty()) return nullptr;

    double total = 0;
    for (const Value& row : candidates) total += weightOf(row, missing);
    const bool isEven = std::isnan(total) || total == 0;
    std::vector<size_t> tickets;
    for (size_t i = 0; i < candidates.size(); ++i) {
        // Weights 1 and 3 total 4 and give 26 and 76 tickets. The max() below keeps a negative
        // weight at one ticket.
        const int count =
            isEven ? 1 : toInt(std::floor(kTicketScale * weightOf(candidates[i], missing) / total)) + 1;
        tickets.insert(tickets.end(), static_cast<size_t>(std::max(count, 1)), i);
    }
    const auto drawn =
        static_cast<size_t>(std::floor(Util::getRandom() * static_cast<double>(tickets.size())));
    // The min() keeps the index inside the list even if the random number is 1.
    return candidates[tickets[std::min(drawn, tickets.size() - 1)]];
}

bool passes(const Value& row) {
    const Value con = row.opt("con");
    return con.isAbsent() || GameUtil::checkCon(con);
}

Value poolEntry(const Value& row) {
    const Value entry = Value::record({{"id", row.opt("id")}});
    if (row.has("type") && row.opt("type").isPresent()) entry.set("type", row.opt("type"));
    return entry;
}

bool sameRow(const Value& entry, const Value& row) {
    if (!entry.opt("id").equals(row.opt("id"))) return false;
    const Value a = entry.opt("type");
    const Value b = row.opt("type");
    if (a.isAbsent() || b.isAbsent()) return a.isAbsent() && b.isAbsent();
    return a.equals(b);
}

bool isCyclic(const Value& buyType) {
    return buyType.equalsText("循环") || buyType.equals(Value(2));
}

Grid gridOf(double areaWidth, double rowWidth) {
    // For a width of 520 and rows of 200, floor(520 / 240) gives 2 columns and the step is 120 / 3
    // + 200 = 240. A row wider than the area still gets one column.
    const int columns = std::max(1, toInt(std::floor(areaWidth / (rowWidth + kColumnGap))));
    return {columns, (areaWidth - rowWidth * columns) / (columns + 1) + rowWidth};
}

Point Grid::place(int index, double rowHeight) const {
    return {(index % columns) * step, (index / columns) * (rowHeight + kLineGap)};
}

ParWord parItem(const Value& par, std::string_view key) {
    const Value words = Util::formatParams(par);
    if (!words.isRecord() || !words.has(Key(key))) return {};
    return {std::string(key), words.opt(Key(key))};
}

}  // namespace quorin::shop
