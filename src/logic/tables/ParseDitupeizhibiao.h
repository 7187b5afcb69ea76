#pragma once

#include "runtime/Value.h"

namespace quorin {

/// Splits the map configuration table (地图配置表) into the scenes, the battlefields of each, and the icons.
class ParseDitupeizhibiao {
public:
    static void parse(const Value& o);
};

}  // namespace quorin
