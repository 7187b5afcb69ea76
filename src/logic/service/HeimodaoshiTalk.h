#pragma once

#include "runtime/Event.h"

namespace quorin {

/// The dark mage, who renews the roaming bosses for a fee.
class HeimodaoshiTalk : public EventDispatcher {
public:
    static Ref<HeimodaoshiTalk> instance;
    static Ref<HeimodaoshiTalk> getInstance();

    Value start();
};

}  // namespace quorin
