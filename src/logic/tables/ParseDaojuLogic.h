#pragma once

#include "runtime/Value.h"

namespace quorin {

/// Splits the item table (道具表) into the items, the drop packages, the book texts and the shops.
class ParseDaojuLogic {
public:
    /// Gives the items by id; null for a null table.
    static Value parseSrcDaoju(const Value& json);
    /// Replaces every value that is a list of rows by its first row, in place.
    static void formatArrayToObject(const Value& obj);
};

}  // namespace quorin
