/*
 * Declares an event dispatcher reached through getInstance, whose show needs only a name, the
 * other three arguments defaulting to null.
 */
#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The shop screen.
class UIShowBuy2 : public EventDispatcher {
public:
    static Ref<UIShowBuy2> instance;
    static Ref<UIShowBuy2> getInstance();

    Value show(const Value& name, const Value& libName = nullptr, const Function& showFin = nullptr,
               const Value& defClickId = nullptr);
};

}  // namespace quorin
