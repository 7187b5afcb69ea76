#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The item information popup.
class UITips : public EventDispatcher {
public:
    static Ref<UITips> instance;
    static Ref<UITips> getInstance();

    Value show(const Value& o, int showType = -1, const Function& buyRet = nullptr);
};

}  // namespace quorin
