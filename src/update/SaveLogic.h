#pragma once

#include "runtime/Value.h"

namespace quorin::launcher {

/// The launcher's door to the device store "gameSave". Every change is written at once.
class SaveLogic {
public:
    /// An absent value deletes the key.
    static void saveObject(Key key, const Value& value);
    static Value getObject(Key key);
    /// Deletes every key.
    static void logout();
};

}  // namespace quorin::launcher
