#pragma once

#include "runtime/Value.h"

namespace quorin {

class RoleInfo;

/// What goods cost, and in which currency.
struct Price {
    /// `money` if that is given, else `count` times the row's price, of which the one in diamonds wins.
    static Price toBuy(const Value& row, int count, double money, bool isDiamond);
    /// The same for a sale, which always pays gold.
    static Price toSell(const Value& row, int count, double money);

    bool isAffordableFor(const RoleInfo& role) const;
    /// The start of a trade's request record: {type, roleId, gold or diamond}.
    Value request(std::string_view type, const RoleInfo& role) const;

    double amount = 0;
    bool isDiamond = false;
};

namespace role {

/// The reply to a request that needs no server.
Value agreed();
/// Sends the analytics event once for each piece of an item.
void reportEachPiece(Key event, std::string_view itemId, int num);

}  // namespace role
}  // namespace quorin
