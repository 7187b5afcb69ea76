#pragma once

#include "runtime/Value.h"

namespace quorin {

/// Spare records, for code that needs many for a moment.
class ZPool {
public:
    /// An empty record: the last one that was handed back, or a new one.
    static Value getObject();
    static void putObject(const Value& o);
};

}  // namespace quorin
