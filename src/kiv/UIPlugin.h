#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The entry object of the game-UI plugin, which publishes its screens in the function table.
class UIPlugin : public Object {
public:
    void init(const Value& lang, const Value& table);
    /// Called once every plugin is in.
    void pluginInit();

    /// The shared function table.
    Value pluginObj;
};

}  // namespace quorin
