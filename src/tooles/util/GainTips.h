#pragma once

#include "runtime/Value.h"

/// The toasts that name what a claim gave. The flying coins and icons of a claim show neither the name of an
/// item nor its count, so a claim tells each by a line of its own as well.
namespace quorin::Util {

/// One toast for the gold, one for the diamonds and one for each item, piece of equipment and soul stone of
/// the reward rows {`pid`, `num`, `type` or `ptype`}, the rows of one id summed, in the order first given.
/// `pid` "金币" is gold and "钻" diamonds; a `type` of 2 or a `ptype` of "装备" is one piece of equipment
/// whatever its `num`; a `ptype` or `type` of "魂石", or a `pid` that begins with "魂石:", is a soul stone.
/// Rows of no known id tell nothing.
void tellGains(const Value& rows);

}  // namespace quorin::Util
