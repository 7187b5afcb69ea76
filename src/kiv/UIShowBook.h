#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The book and letter reader.
class UIShowBook : public EventDispatcher {
public:
    static Ref<UIShowBook> instance;
    static Ref<UIShowBook> getInstance();

    Value show(const Value& content);
};

}  // namespace quorin
