#pragma once

#include "runtime/Value.h"

namespace quorin {

/// Splits the town NPC table (城镇NPC) into the NPCs by stage and a talk file for each NPC and job.
class ParseChengzhenNPCBiao {
public:
    static void parse(const Value& o);
};

}  // namespace quorin
