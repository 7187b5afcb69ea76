#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The bootstrap of the main module.
class MainLogic : public Object {
public:
    /// Reads the table of global values (全局静态变量) again into `Util::staticObj`. Keys that it lacks stay.
    static void updateGlobalJson();
};

}  // namespace quorin
