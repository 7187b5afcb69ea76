#pragma once

#include "runtime/Object.h"
#include "runtime/Value.h"

namespace quorin {

/// The health bars of the bosses.
class ZBossUI : public Object {
public:
    static Ref<ZBossUI> instance;
    static Ref<ZBossUI> getInstance();

    void show(const Value& bp = {});
};

}  // namespace quorin
