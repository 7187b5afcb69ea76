#pragma once

#include "runtime/Event.h"

namespace quorin {

/// Partner recruitment (zhaomu, "recruit").
class UIZhaomu : public EventDispatcher {
public:
    static Ref<UIZhaomu> instance;
    static Ref<UIZhaomu> getInstance();

    Value start(const Function& finRet = nullptr);
};

}  // namespace quorin
