#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The ranking screen (paihangbang, "ranking board").
class UIPaihangbang : public EventDispatcher {
public:
    static Ref<UIPaihangbang> instance;
    static Ref<UIPaihangbang> getInstance();

    Value show();
};

}  // namespace quorin
