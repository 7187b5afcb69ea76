#pragma once

#include "runtime/Object.h"

namespace quorin {

/// The hook for a configuration script, of which this game has none.
class ConfigLogic : public Object {
public:
    static Ref<ConfigLogic> getInstance() {
        static const auto instance = make<ConfigLogic>();
        return instance;
    }

    void flush(const Function& /*flushFinRet*/ = {}) {}
};

}  // namespace quorin
