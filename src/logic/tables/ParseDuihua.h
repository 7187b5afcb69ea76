#pragma once

#include "runtime/Value.h"

namespace quorin {

/// Splits the table of daily NPC dialogue (日常对话) into a file for each row.
class ParseDuihua {
public:
    static void parse(const Value& o);
};

}  // namespace quorin
