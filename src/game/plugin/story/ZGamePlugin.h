#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The entry object of the story plugin, which publishes the story engine in the function table.
class ZGamePlugin : public Object {
public:
    void init(const Value& lang, const Value& table);

    /// The shared function table.
    Value pluginObj;
};

}  // namespace quorin
