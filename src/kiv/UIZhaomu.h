#pragma once

#include "runtime/Event.h"

namespace quorin {

/// Partner recruitment (zhaomu, "recruit").
class UIZhaomu : public EventDispatcher {
public:
    static Ref<UIZhaomu> instance;
    static Ref<UIZhaomu> getInstance();

    /// With `sid`, that partner is chosen already.
    Value start(const Function& finRet = nullptr, const Value& sid = nullptr);
};

}  // namespace quorin
