/*
 * Works out what a trade costs and builds the shared parts of its requests, replies and reports.
 */
#include "game/role/Trades.h"

#include "game/role/RoleInfo.h"
#include "tooles/util/Analytics.h"

namespace quorin {

// NaN stands for a price that is not given. At a count of 3, a row with diamond 5 costs 15
// diamonds, whatever its gold price; a row without one falls back on gold.
Price Price::toBuy(const Value& row, int count, double money, bool isDiamond) {
    if (!isNaN(money)) return {money, isDiamond};
    if (const Value diamond = row["diamond"]; diamond.isPresent()) {
        return {givenOr(diamond.toNumber() * count, 0), true};
    }
    return toSell(row, count, kNaN);
}

Price Price::toSell(const Value& row, int count, double money) {
    // An amount that cannot be worked out becomes 0.
    return {givenOr(money, givenOr(row.opt("money").toNumber() * count, 0)), false};
}

bool Price::isAffordableFor(const RoleInfo& role) const {
    return amount <= (isDiamond ? role.diamond() : role.gold());
}

Value Price::request(std::string_view type, const RoleInfo& role) const {
    return Value::record(
        {{"type", type}, {"roleId", role.roleId()}, {isDiamond ? Key("diamond") : Key("gold"), amount}});
}

Value role::agreed() {
    return Value::record({{"type", "result"}});
}

void role::reportEachPiece(Key event, std::string_view itemId, int num) {
    const Value fields = Value::record({{"道具", itemId}});
    for (int i = 0; i < num; ++i) Util::saveSDK(event, fields);
}

}  // namespace quorin
