#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The healer.
class RecoverHP : public EventDispatcher {
public:
    static Ref<RecoverHP> instance;
    static Ref<RecoverHP> getInstance();

    Value start();
};

}  // namespace quorin
