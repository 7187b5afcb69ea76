#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The box opening, which draws what a box item holds.
class UIOpenBox : public EventDispatcher {
public:
    static Ref<UIOpenBox> instance;
    static Ref<UIOpenBox> getInstance();

    void show(const Value& par, int num, const Value& id, const Value& who = nullptr);
};

}  // namespace quorin
