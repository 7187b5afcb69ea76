#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The reward list popup.
class UIShowProp : public EventDispatcher {
public:
    static Ref<UIShowProp> instance;
    static Ref<UIShowProp> getInstance();

    Value show(const Value& parr, const Value& label = "确定", const Value& title = nullptr,
               const Function& clickRet = nullptr, const Value& clickArgas = nullptr);
};

}  // namespace quorin
