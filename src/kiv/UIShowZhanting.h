#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The battle pause screen (zhanting, "pause").
class UIShowZhanting : public EventDispatcher {
public:
    static Ref<UIShowZhanting> instance;
    static Ref<UIShowZhanting> getInstance();

    Value show();
};

}  // namespace quorin
