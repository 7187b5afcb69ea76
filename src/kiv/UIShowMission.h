/*
 * Declares an event dispatcher reached through getInstance, whose show may be called with no
 * arguments.
 */
#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The mission book.
class UIShowMission : public EventDispatcher {
public:
    static Ref<UIShowMission> instance;
    static Ref<UIShowMission> getInstance();

    Value show(const Value& label = nullptr, const Value& mo = nullptr);
};

}  // namespace quorin
