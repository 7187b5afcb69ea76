#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The naming dialog (qiming, "give a name"), which asks the hero's name.
class UIQiming : public EventDispatcher {
public:
    static Ref<UIQiming> instance;
    static Ref<UIQiming> getInstance();

    Value show(const Function& next, const Value& argas = nullptr);
};

}  // namespace quorin
