#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The item detail popup, with the actions on that item.
class ShowPropTip : public EventDispatcher {
public:
    static Ref<ShowPropTip> instance;
    static Ref<ShowPropTip> getInstance();

    Value show(const Value& o, const Value& who = nullptr, const Function& selectRet = nullptr);
};

}  // namespace quorin
