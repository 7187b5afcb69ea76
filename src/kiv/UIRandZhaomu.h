#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The summon altar, which draws partners at random.
class UIRandZhaomu : public EventDispatcher {
public:
    static Ref<UIRandZhaomu> instance;
    static Ref<UIRandZhaomu> getInstance();

    Value start(const Function& finRet = nullptr);
};

}  // namespace quorin
