#pragma once

#include "runtime/Value.h"

namespace quorin {

/// Keeps the sheets of the skill table (技能表) and of the skill-action table together in one file.
class ParseJinengbiao {
public:
    static void parse(const Value& o);
};

}  // namespace quorin
