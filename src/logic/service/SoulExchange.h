#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The exchange of soul stones.
class SoulExchange : public EventDispatcher {
public:
    static Ref<SoulExchange> instance;
    static Ref<SoulExchange> getInstance();

    Value start();
};

}  // namespace quorin
