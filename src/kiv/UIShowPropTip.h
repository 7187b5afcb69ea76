#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The popup that tells where an item can be had.
class UIShowPropTip : public EventDispatcher {
public:
    static Ref<UIShowPropTip> instance;
    static Ref<UIShowPropTip> getInstance();

    Value show(const Value& id);
};

}  // namespace quorin
