#pragma once

#include <string_view>

#include "runtime/Value.h"

namespace quorin {

/// Merges the sheets of special monsters into the main sheet of the monster and NPC table (怪物NPC表).
class ParseGuaiwuNPC {
public:
    static void parse(const Value& o, std::string_view fileName);

private:
    static void addObj(const Value& o, Key sheetName);
};

}  // namespace quorin
