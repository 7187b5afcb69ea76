#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The entry object of the combat-numbers plugin, which publishes the formulas in the function table.
class ZHitNumLogic : public Object {
public:
    void init(const Value& lang, const Value& table);

    /// The shared function table.
    Value pluginObj;
};

}  // namespace quorin
