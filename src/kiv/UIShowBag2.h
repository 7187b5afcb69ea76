#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The hero and bag screen.
class UIShowBag2 : public EventDispatcher {
public:
    static Ref<UIShowBag2> instance;
    static Ref<UIShowBag2> getInstance();

    Value show(const Function& showFin = nullptr, const Value& soulId = nullptr);
};

}  // namespace quorin
