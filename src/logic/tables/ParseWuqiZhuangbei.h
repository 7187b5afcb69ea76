#pragma once

#include "runtime/Value.h"

namespace quorin {

/// Merges the weapons, armour and accessories of the equipment table (武器装备表) into one record by id.
class ParseWuqiZhuangbei {
public:
    /// Gives what it has written.
    static Value parse(const Value& libObj);
};

}  // namespace quorin
